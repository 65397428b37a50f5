// The line graph with history: each sub-graph's history as one filled curve, newest value at the left
// edge and oldest at the right. Main thread only.
#pragma once

#include "HistoryGraph.h"

class LineGraphHistory : public HistoryGraph {
public:
    explicit LineGraphHistory(Graph::GraphState* state);

    void updateRep() override {}
    void update() override {}
    void drawSubGraph(std::string subGraphName, DataContainer<std::list<double>>& data, ofRectangle rect) override;
};
