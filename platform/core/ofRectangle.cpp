// Rectangle edges and the strict inside test. Any thread (no state).
#include "ofRectangle.h"

#include <algorithm>

float ofRectangle::getLeft() const { return std::min(x, x + width); }
float ofRectangle::getRight() const { return std::max(x, x + width); }
float ofRectangle::getTop() const { return std::min(y, y + height); }
float ofRectangle::getBottom() const { return std::max(y, y + height); }

bool ofRectangle::inside(float px, float py) const {
    return px > getLeft() && py > getTop() && px < getRight() && py < getBottom();
}
