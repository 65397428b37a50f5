// Entering messages into the scope's buffers and drawing them. Main thread only.
#include "ScopeWithHistory.h"

#include "FilledCurve.h"
#include "GraphRows.h"

ScopeWithHistory::ScopeWithHistory(Graph::GraphState* state_) : Graph(state_) {}

void ScopeWithHistory::addData(std::string subGraphName, std::vector<double>& values) {
    const uint32_t historySize = state->historySize;  // read anew at every message
    const size_t k = values.size();
    if (k >= historySize) return;

    auto it = subGraphs.find(subGraphName);
    if (it == subGraphs.end()) {
        it = subGraphs.emplace(subGraphName, DataContainer<std::vector<double>>()).first;
        it->second.samples.assign(historySize, 0.0);
    }
    DataContainer<std::vector<double>>& data = it->second;
    // A buffer made under a larger history size keeps its first historySize - 1 values.
    if (data.samples.size() >= historySize) data.samples.resize(historySize - 1);

    // Taken from the last value to the first: while there is room a value enters at the front, so the
    // values inserted stand side by side in message order. The values left over once the buffer is full
    // (the first ones of the message) are then stored at the write position in message order, so that
    // they too read from left to right along the sweep.
    size_t toStore = 0;
    for (size_t i = k; i-- > 0;) {
        data.widen(values[i]);
        if (data.samples.size() + k < historySize) {
            data.samples.insert(data.samples.begin(), values[i]);
        } else {
            toStore = i + 1;  // values[0 .. i] go to the write position
            for (size_t j = i; j-- > 0;) data.widen(values[j]);
            break;
        }
    }
    for (size_t i = 0; i < toStore; ++i) storeAtWritePosition(data, values[i], historySize);
}

void ScopeWithHistory::storeAtWritePosition(DataContainer<std::vector<double>>& data, double v, uint32_t historySize) {
    // The position runs modulo historySize over a buffer of at most historySize - 1 values, so once per
    // sweep it stands one past the last index, and after the history size was lowered it may stand
    // anywhere beyond the shortened buffer. A value whose position has no place in the buffer is not
    // stored (it has widened the scale all the same); the position still moves on, so the sweep goes on
    // from the left edge. The picture is the same as if the value had been kept past the buffer's end.
    if (data.writeIndex < data.samples.size()) data.samples[data.writeIndex] = v;
    data.writeIndex = static_cast<uint32_t>((static_cast<uint64_t>(data.writeIndex) + 1) % historySize);
}

void ScopeWithHistory::reset() { subGraphs.clear(); }

void ScopeWithHistory::draw() {
    drawGraphRows(*this, subGraphs, ofColor_<unsigned char>(255, 255, 255, 255),
                  [this](const std::string& name, DataContainer<std::vector<double>>& data, ofRectangle rect) {
                      drawSubGraph(name, data, rect);
                  });
}

void ScopeWithHistory::drawSubGraph(std::string, DataContainer<std::vector<double>>& data, ofRectangle rect) {
    drawFilledCurve(data, rect, graphColor);
}

uint32_t ScopeWithHistory::getNumSubGraphs() const { return static_cast<uint32_t>(subGraphs.size()); }
