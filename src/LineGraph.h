// The line graph: each sub-graph's latest values as one filled curve across its row. Main thread only.
#pragma once

#include "RealTimeGraph.h"

class LineGraph : public RealTimeGraph {
public:
    explicit LineGraph(Graph::GraphState* state);

    void updateRep() override {}
    void update() override {}
    void drawSubGraph(std::string subGraphName, DataContainer<std::vector<double>>& data, ofRectangle rect) override;
};
