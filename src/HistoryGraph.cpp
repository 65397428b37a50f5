// Entering messages into the per-sub-graph histories and drawing them as rows. Main thread only.
#include "HistoryGraph.h"

#include "GraphRows.h"

HistoryGraph::HistoryGraph(Graph::GraphState* state_) : Graph(state_) {}

void HistoryGraph::addData(std::string subGraphName, std::vector<double>& values) {
    const uint32_t historySize = state->historySize;  // read anew at every message
    const size_t k = values.size();
    if (k >= historySize) return;

    auto it = subGraphs.find(subGraphName);
    if (it == subGraphs.end()) {
        // A new history is historySize zeros of which the k oldest and one more leave at once: it is
        // built with the zeros that stay.
        it = subGraphs.emplace(subGraphName, DataContainer<std::list<double>>()).first;
        it->second.samples.assign(historySize - 1 - k, 0.0);
    }
    DataContainer<std::list<double>>& data = it->second;
    std::list<double>& samples = data.samples;
    // The oldest values that leave so that the history ends at historySize - 1 (k < historySize, so no
    // more than it holds). Each of them lends its node to a new value rather than being freed.
    size_t leaving = samples.size() + k >= historySize ? samples.size() + k - (historySize - 1) : 0;
    for (size_t i = k; i-- > 0;) {
        data.widen(values[i]);
        if (leaving > 0) {
            samples.splice(samples.begin(), samples, std::prev(samples.end()));
            samples.front() = values[i];
            --leaving;
        } else {
            samples.push_front(values[i]);
        }
    }
    for (; leaving > 0; --leaving) samples.pop_back();
}

void HistoryGraph::reset() { subGraphs.clear(); }

void HistoryGraph::draw() {
    drawGraphRows(*this, subGraphs, graphColor,
                  [this](const std::string& name, DataContainer<std::list<double>>& data, ofRectangle rect) {
                      drawSubGraph(name, data, rect);
                  });
}

uint32_t HistoryGraph::getNumSubGraphs() const { return static_cast<uint32_t>(subGraphs.size()); }
