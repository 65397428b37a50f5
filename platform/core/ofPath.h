// A shape made of rectangles, drawn filled in its fill colour and/or outlined in its stroke colour.
// Drawing a path changes no drawing style: the colour and line width in force stay in force.
#pragma once

#include <vector>

#include "ofColor.h"
#include "ofRectangle.h"

class ofPath {
public:
    void clear() { rectangles_.clear(); }
    void rectangle(float x, float y, float w, float h) { rectangles_.emplace_back(x, y, w, h); }
    void rectangle(const ofRectangle& r) { rectangles_.push_back(r); }

    void setFilled(bool filled) { filled_ = filled; }
    void setFillColor(const ofColor& c) { fillColor_ = c; }
    void setStrokeColor(const ofColor& c) { strokeColor_ = c; }
    void setStrokeWidth(float w) { strokeWidth_ = w; }

    bool isFilled() const { return filled_; }
    const ofColor& getFillColor() const { return fillColor_; }
    const ofColor& getStrokeColor() const { return strokeColor_; }
    float getStrokeWidth() const { return strokeWidth_; }  // 0: no outline
    const std::vector<ofRectangle>& getRectangles() const { return rectangles_; }

    void draw() const;

private:
    std::vector<ofRectangle> rectangles_;
    bool filled_ = true;
    ofColor fillColor_{255, 255, 255, 255};
    ofColor strokeColor_{255, 255, 255, 255};
    float strokeWidth_ = 0.0f;
};
