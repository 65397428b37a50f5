// The filled curve of the line-type graphs (LineGraph, LineGraphHistory, ScopeWithHistory): one polygon
// from the baseline through the centre of every value's slot and back to the baseline, filled in the graph
// colour, then the zero line on the symmetric scale. Written once over the container type. Main thread only.
#pragma once

#include "ValueScale.h"

template <class T>
void drawFilledCurve(const DataContainer<T>& data, const ofRectangle& rect, const ofColor_<unsigned char>& color) {
    const ValueScale scale(data, rect);
    const auto& values = data.samples;
    if (!values.empty()) {
        const uint32_t n = static_cast<uint32_t>(values.size());
        const float y0 = static_cast<float>(scale.baselineY());
        ofBeginShape();
        ofFill();
        ofVertex(rect.x, y0);
        ofVertex(rect.x, static_cast<float>(scale.y(values.front())));
        // The slot is divided in single precision, then used in double precision.
        const double slot = rect.width / static_cast<float>(n);
        // Held in locals, as the stores of the vertices could otherwise change them for all the compiler
        // knows; the sums are the same.
        const double left = rect.x, half = slot * 0.5;
        const ofColor_<unsigned char> c = color;
        uint32_t i = 0;
        for (const double v : values) {  // one walk, whether vector or list
            ofSetColor(c);
            ofVertex(static_cast<float>(i * slot + left + half), static_cast<float>(scale.y(v)));
            ++i;
        }
        const float right = rect.x + rect.width;
        ofVertex(right, static_cast<float>(scale.y(values.back())));
        ofVertex(right, y0);
        ofEndShape(false);
    }
    if (scale.symmetric()) drawZeroLine(rect, scale);
}
