// The row drawing shared by every graph kind: a top border across the panel's area, then one row per
// sub-graph in ascending byte-wise order of the names, each with the kind's own drawing, a name label,
// top and bottom scale labels and a separator. Written once over the container type; the kinds pass
// their border colour and their drawSubGraph. Main thread only.
#pragma once

#include <map>
#include <string>

#include "Graph.h"

// Row height: area height / rows in single precision, truncated to int32, then its low 16 bits.
// A quotient that is NaN or outside int32 gives 0.
inline uint16_t graphRowHeight(float areaHeight, uint32_t rows) {
    const float q = areaHeight / static_cast<float>(rows);
    if (!(q >= -2147483648.0f && q < 2147483648.0f)) return 0;
    return static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(q)));
}

template <class T, class DrawSubGraph>
void drawGraphRows(const Graph& graph, std::map<std::string, DataContainer<T>>& subGraphs,
                   const ofColor_<unsigned char>& borderColor, DrawSubGraph drawSubGraph) {
    const ofRectangle r = graph.state->area;
    // The border takes whatever line width is current.
    ofSetColor(borderColor);
    ofDrawLine(r.x, r.y, r.x + r.width, r.y);
    if (subGraphs.empty()) return;

    const uint16_t rowHeight = graphRowHeight(r.height, static_cast<uint32_t>(subGraphs.size()));
    const ofColor_<unsigned char> labelBackground(50, 50, 50, 255);
    const ofColor_<unsigned char> labelForeground(255, 255, 255, 255);
    uint16_t rowTop = 0;  // offset below r.y, modulo 65536
    for (auto& entry : subGraphs) {
        DataContainer<T>& data = entry.second;
        drawSubGraph(entry.first, data, ofRectangle(r.x, r.y + rowTop, r.width, rowHeight));
        drawTextLabel(entry.first, ofVec2f(r.x + r.width, r.y + rowTop), ofColor_<unsigned char>(100, 100, 100, 255),
                      graph.textColor, RIGHT, false);
        const float centreX = r.width * 0.5f + r.x;
        drawTextLabel(ofToString(data.maximum), ofVec2f(centreX, r.y + rowTop), labelBackground, labelForeground,
                      CENTER, false);
        const uint16_t rowBottom = static_cast<uint16_t>(rowTop + rowHeight);
        const double bottomValue = data.minimum < 0.0 ? -data.maximum : 0.0;
        drawTextLabel(ofToString(bottomValue), ofVec2f(centreX, r.y + rowBottom), labelBackground, labelForeground,
                      CENTER, true);
        ofSetLineWidth(2.0f);
        ofSetColor(180, 180, 180);
        ofDrawLine(r.x, r.y + rowBottom, r.x + r.width, r.y + rowBottom);
        rowTop = rowBottom;
    }
}
