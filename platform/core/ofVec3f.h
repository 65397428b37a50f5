// 3-D float vector; the toolkit's ofPoint. Only x and y matter in this 2-D system.
#pragma once

#include "ofVec2f.h"

class ofVec3f {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    ofVec3f() = default;
    ofVec3f(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    ofVec3f(const ofVec2f& v) : x(v.x), y(v.y) {}  // NOLINT: implicit, as the toolkit allows

    void set(float x_, float y_, float z_ = 0.0f) {
        x = x_;
        y = y_;
        z = z_;
    }

    ofVec3f operator+(const ofVec3f& o) const { return ofVec3f(x + o.x, y + o.y, z + o.z); }
    ofVec3f operator-(const ofVec3f& o) const { return ofVec3f(x - o.x, y - o.y, z - o.z); }
    bool operator==(const ofVec3f& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const ofVec3f& o) const { return !(*this == o); }
};

using ofPoint = ofVec3f;
