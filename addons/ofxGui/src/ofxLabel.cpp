// A line of text. Main thread only.
#include "ofxLabel.h"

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
    drawnText_ = getText();
    background_.clear();
    background_.setFilled(true);
    background_.setFillColor(backgroundColor_);
    background_.rectangle(rect_);
    textMesh_ = getTextMesh(drawnText_, rect_.x + textPadding, rect_.y + rect_.height * 0.5f + 4);
}

void ofxLabel::render() {
    if (drawnText_ != getText()) generateDraw();
    background_.draw();
    drawText(textMesh_);
}
