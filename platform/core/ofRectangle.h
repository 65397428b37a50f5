// Axis-aligned rectangle in window pixels (origin top left, y down), stored as x, y, width, height floats.
#pragma once

#include "ofVec2f.h"
#include "ofVec3f.h"

class ofRectangle {
public:
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    ofRectangle() = default;
    ofRectangle(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    void set(float x_, float y_, float w, float h) {
        x = x_;
        y = y_;
        width = w;
        height = h;
    }
    void setPosition(float px, float py) {
        x = px;
        y = py;
    }
    void setSize(float w, float h) {
        width = w;
        height = h;
    }

    float getX() const { return x; }
    float getY() const { return y; }
    float getWidth() const { return width; }
    float getHeight() const { return height; }
    ofVec3f getPosition() const { return ofVec3f(x, y, 0.0f); }

    // Edges hold for negative sizes too: the left edge is the smaller x, the top edge the smaller y.
    float getLeft() const;
    float getRight() const;
    float getTop() const;
    float getBottom() const;

    // Strictly inside: a point on an edge is outside.
    bool inside(float px, float py) const;
    bool inside(const ofVec2f& p) const { return inside(p.x, p.y); }
    bool inside(const ofVec3f& p) const { return inside(p.x, p.y); }

    bool operator==(const ofRectangle& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const ofRectangle& o) const { return !(*this == o); }
};
