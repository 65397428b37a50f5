// Storing the latest values per sub-graph and drawing them as rows. Main thread only.
#include "RealTimeGraph.h"

#include "GraphRows.h"

RealTimeGraph::RealTimeGraph(Graph::GraphState* state_) : Graph(state_) {}

void RealTimeGraph::addData(std::string subGraphName, std::vector<double>& values) {
    // A name seen for the first time gets an entry here even when values is empty, so it counts as
    // a row from then on.
    DataContainer<std::vector<double>>& data = subGraphs[subGraphName];
    data.samples = values;
    // Runs on the new samples alone, yet never narrows the scale: {5} and then {2} leaves maximum
    // at 5.
    data.updateMinMax();
}

void RealTimeGraph::reset() { subGraphs.clear(); }

void RealTimeGraph::draw() {
    drawGraphRows(*this, subGraphs, ofColor_<unsigned char>(255, 255, 255, 255),
                  [this](const std::string& name, DataContainer<std::vector<double>>& data, ofRectangle rect) {
                      drawSubGraph(name, data, rect);
                  });
}

uint32_t RealTimeGraph::getNumSubGraphs() const { return static_cast<uint32_t>(subGraphs.size()); }
