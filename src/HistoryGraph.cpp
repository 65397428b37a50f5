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
        it = subGraphs.emplace(subGraphName, DataContainer<std::list<double>>()).first;
        it->second.samples.assign(historySize, 0.0);
    }
    DataContainer<std::list<double>>& data = it->second;
    // k < historySize, so this ends before the list runs empty.
    while (data.samples.size() + k >= historySize) data.samples.pop_back();
    for (size_t i = k; i-- > 0;) {
        data.widen(values[i]);
        data.samples.push_front(values[i]);
    }
}

void HistoryGraph::reset() { subGraphs.clear(); }

void HistoryGraph::draw() {
    drawGraphRows(*this, subGraphs, graphColor,
                  [this](const std::string& name, DataContainer<std::list<double>>& data, ofRectangle rect) {
                      drawSubGraph(name, data, rect);
                  });
}

uint32_t HistoryGraph::getNumSubGraphs() const { return static_cast<uint32_t>(subGraphs.size()); }
