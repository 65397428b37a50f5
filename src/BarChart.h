// The bar chart: one bar per value of each sub-graph's latest message, rising from the baseline (falling
// below it for negative values on the symmetric scale). Main thread only.
#pragma once

#include "RealTimeGraph.h"

class BarChart : public RealTimeGraph {
public:
    explicit BarChart(Graph::GraphState* state);

    void updateRep() override {}
    void update() override {}
    void drawSubGraph(std::string subGraphName, DataContainer<std::vector<double>>& data, ofRectangle rect) override;
};
