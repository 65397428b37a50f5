// An on/off control. Main thread only.
#include "ofxToggle.h"

// Flips a bool when a press lands in its checkbox. The flip raises the value's change event, which
// marks the toggle stale, and the next draw shows the box filled for on or outlined for off.
ofxToggle* ofxToggle::setup(const std::string& name, bool value, float width, float height) {
    name_ = name;
    rect_.setSize(width, height);
    value_.set(name, value);
    registerMouseEventsIfTopLevel();
    setNeedsRedraw();
    return this;
}

ofxToggle& ofxToggle::operator=(bool value) {
    value_ = value;
    return *this;
}

ofRectangle ofxToggle::getCheckboxRect() const {
    // An 18 px high toggle gets a 16 px square, one pixel in from the edges.
    return ofRectangle(rect_.x + 1, rect_.y + 1, rect_.height - 2, rect_.height - 2);
}

bool ofxToggle::setValue(float x, float y, bool press) {
    // Drags after a press that flipped the value are used up without flipping it again.
    if (!press) return active_;
    // A press on the name does nothing.
    active_ = getCheckboxRect().inside(x, y) && !isCoveredAt(x, y);
    if (active_) value_ = !value_.get();
    return active_;
}

void ofxToggle::generateDraw() {
    setFilledRectangle(background_, backgroundColor_, rect_);

    const ofRectangle box = getCheckboxRect();
    checkbox_.clear();
    if (value_.get()) {
        checkbox_.setFilled(true);
        checkbox_.setFillColor(fillColor_);
        checkbox_.setStrokeWidth(0);
    } else {
        checkbox_.setFilled(false);
        checkbox_.setStrokeColor(fillColor_);
        checkbox_.setStrokeWidth(1);
    }
    checkbox_.rectangle(box);

    nameMesh_ = getTextMesh(name_, rect_.x + box.width + 2 + textPadding, textBaseline(rect_.y, rect_.height));
}

void ofxToggle::render() {
    background_.draw();
    checkbox_.draw();
    drawText(nameMesh_);
}
