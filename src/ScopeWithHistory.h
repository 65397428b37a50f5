// The scope: per sub-graph a buffer of at most historySize - 1 values which, once full, is overwritten at
// a write position that sweeps from the left edge to the right edge and starts again at the left, drawn
// as one filled curve in storage order. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Graph.h"

class ScopeWithHistory : public Graph {
public:
    explicit ScopeWithHistory(Graph::GraphState* state);

    void updateRep() override {}
    // Enters one message's values; a message of historySize values or more is dropped.
    void addData(std::string subGraphName, std::vector<double>& values) override;
    void reset() override;
    void update() override {}
    void draw() override;
    uint32_t getNumSubGraphs() const override;

    void drawSubGraph(std::string subGraphName, DataContainer<std::vector<double>>& data, ofRectangle rect);

    // Buffers, index 0 at the left edge; rows in ascending byte-wise order of the names.
    std::map<std::string, DataContainer<std::vector<double>>> subGraphs;

private:
    // Stores v at the write position of a full buffer and moves the position on, modulo historySize.
    static void storeAtWritePosition(DataContainer<std::vector<double>>& data, double v, uint32_t historySize);
};
