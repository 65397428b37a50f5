// The graph base constructor and drawTextLabel. Main thread only.
#include "Graph.h"

#include <cassert>

Graph::Graph(GraphState* state_) : state(state_), graphColor(24, 219, 92, 255), textColor(255, 157, 117, 255) {
    assert(state && "a graph draws for its panel's state");
}

void drawTextLabel(std::string text, ofVec2f position, ofColor_<unsigned char> background,
                   ofColor_<unsigned char> foreground, TextAlignment alignment, bool above) {
    // Every byte advances the bitmap font by 8 px, whether or not it has a glyph.
    const uint32_t w = static_cast<uint32_t>(text.size() * 8);
    float x = position.x;
    if (alignment == RIGHT) {
        x = position.x - static_cast<float>(w);
    } else if (alignment == CENTER) {
        x = position.x - static_cast<float>(w / 2);
    }
    ofSetColor(background);
    const float baseline = above ? position.y - 4.0f : position.y + 12.0f;
    // The negative height extends the box upward: from 10 px above the baseline to 2 px below it.
    ofDrawRectangle(ofRectangle(x - 2.0f, baseline + 2.0f, static_cast<float>(w + 4), -12.0f));
    ofSetColor(foreground);
    ofDrawBitmapString(text, x, baseline, 0);
}
