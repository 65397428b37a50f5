// 2-D float vector in window pixels, the toolkit's point type for drawing and mouse input.
#pragma once

// Does its arithmetic component by component: the binary operators return a new vector and leave
// their operands alone, while set and the compound assignments change the object in place.
class ofVec2f {
public:
    float x = 0.0f;
    float y = 0.0f;

    ofVec2f() = default;
    ofVec2f(float x_, float y_) : x(x_), y(y_) {}

    void set(float x_, float y_) {
        x = x_;
        y = y_;
    }

    ofVec2f operator+(const ofVec2f& o) const { return ofVec2f(x + o.x, y + o.y); }
    ofVec2f operator-(const ofVec2f& o) const { return ofVec2f(x - o.x, y - o.y); }
    ofVec2f operator*(float f) const { return ofVec2f(x * f, y * f); }
    ofVec2f& operator+=(const ofVec2f& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    ofVec2f& operator-=(const ofVec2f& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares exactly, with no tolerance: a rounding difference makes two points unequal, and a
    // NaN component makes a vector unequal even to itself.
    bool operator==(const ofVec2f& o) const { return x == o.x && y == o.y; }
    bool operator!=(const ofVec2f& o) const { return !(*this == o); }
};
