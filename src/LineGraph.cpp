// Drawing one row of the line graph. Main thread only.
#include "LineGraph.h"

#include "FilledCurve.h"

LineGraph::LineGraph(Graph::GraphState* state_) : RealTimeGraph(state_) {}

void LineGraph::drawSubGraph(std::string, DataContainer<std::vector<double>>& data, ofRectangle rect) {
    drawFilledCurve(data, rect, graphColor);
}
