// The base of the graph kind that keeps a history per sub-graph (LineGraphHistory): each message's values
// enter at the front of a list, newest first, and the oldest leave at the back, so that after each message
// a history holds at most historySize - 1 values. Main thread only.
#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

#include "Graph.h"

class HistoryGraph : public Graph {
public:
    explicit HistoryGraph(Graph::GraphState* state);

    // Enters the values at the front (values[0] first); a message of historySize values or more is dropped.
    void addData(std::string subGraphName, std::vector<double>& values) override;
    void reset() override;
    // The row drawing, its top border in graphColor.
    void draw() override;
    uint32_t getNumSubGraphs() const override;

    virtual void drawSubGraph(std::string subGraphName, DataContainer<std::list<double>>& data, ofRectangle rect) = 0;

    // Histories, newest value at the front; rows in ascending byte-wise order of the names.
    std::map<std::string, DataContainer<std::list<double>>> subGraphs;
};
