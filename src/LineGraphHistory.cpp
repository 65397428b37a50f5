// Drawing one history row. Main thread only.
#include "LineGraphHistory.h"

#include "FilledCurve.h"

LineGraphHistory::LineGraphHistory(Graph::GraphState* state_) : HistoryGraph(state_) {}

void LineGraphHistory::drawSubGraph(std::string, DataContainer<std::list<double>>& data, ofRectangle rect) {
    drawFilledCurve(data, rect, graphColor);
}
