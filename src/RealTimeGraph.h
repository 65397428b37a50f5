// The base of the graph kinds that show only the latest values of each sub-graph (BarChart, LineGraph):
// it keeps the sub-graphs, replaces their values per message and draws the rows. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Graph.h"

class RealTimeGraph : public Graph {
public:
    explicit RealTimeGraph(Graph::GraphState* state);

    // Replaces the sub-graph's values by a copy of values (created on first sight) and widens its scale.
    void addData(std::string subGraphName, std::vector<double>& values) override;
    void reset() override;
    void draw() override;
    uint32_t getNumSubGraphs() const override;

    // Draws one sub-graph's values into the row rectangle rect.
    virtual void drawSubGraph(std::string subGraphName, DataContainer<std::vector<double>>& data, ofRectangle rect) = 0;

    // Rows in ascending byte-wise order of the names.
    std::map<std::string, DataContainer<std::vector<double>>> subGraphs;
};
