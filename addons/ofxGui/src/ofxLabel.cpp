// A line of text. Main thread only.
#include "ofxLabel.h"

// Shows a name and a value as one line of text. Setting the value marks the label stale through
// the listener its constructor added, so the next draw builds the mesh anew.
ofxLabel* ofxLabel::setup(const std::string& name, const std::string& value, float width, float height) {
    name_ = name;
    rect_.setSize(width, height);
    value_.set(name, value);
    setNeedsRedraw();
    return this;
}

ofxLabel& ofxLabel::operator=(const std::string& value) {
    value_ = value;
    return *this;
}

void ofxLabel::generateDraw() {
    setFilledRectangle(background_, backgroundColor_, rect_);
    textMesh_ = getTextMesh(getText(), rect_.x + textPadding, textBaseline(rect_.y, rect_.height));
}

void ofxLabel::render() {
    background_.draw();
    drawText(textMesh_);
}
