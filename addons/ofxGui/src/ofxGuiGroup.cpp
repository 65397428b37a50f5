// A group of controls below a header band. Main thread only.
#include "ofxGuiGroup.h"

#include "ofGraphics.h"

ofxGuiGroup* ofxGuiGroup::setup(const std::string& name, const std::string& filename, float x, float y) {
    if (!parent_) registerMouseEvents();  // a control in a group gets the mouse through the group
    name_ = name;
    headerHeight_ = static_cast<float>(defaultHeight);
    spacing_ = 1.0f;
    bottomSpacing_ = 3.0f;
    controls_.clear();
    rect_.set(x, y, static_cast<float>(defaultWidth), headerHeight_ + spacing_);
    filename_ = filename;
    active_ = false;
    setNeedsRedraw();
    return this;
}

void ofxGuiGroup::add(ofxBaseGui* control) {
    if (!control || control == this) return;
    controls_.push_back(control);
    control->setPosition(rect_.x, rect_.y + rect_.height + spacing_);
    rect_.height += control->getHeight() + spacing_;
    control->unregisterMouseEvents();
    control->setParent(this);
    setNeedsRedraw();
    if (parent_) parent_->sizeChangedCB();
}

void ofxGuiGroup::setPosition(float x, float y) {
    const float dx = x - rect_.x;
    const float dy = y - rect_.y;
    if (dx == 0.0f && dy == 0.0f) return;
    for (ofxBaseGui* c : controls_) {
        const ofVec3f p = c->getPosition();
        c->setPosition(p.x + dx, p.y + dy);
    }
    ofxBaseGui::setPosition(x, y);
}

bool ofxGuiGroup::mousePressed(ofMouseEventArgs& args) {
    if (setValue(args.x, args.y, true)) return true;
    if (!active_) return false;
    for (ofxBaseGui* c : controls_)
        if (c->mousePressed(args)) return true;
    return false;
}

bool ofxGuiGroup::mouseDragged(ofMouseEventArgs& args) {
    if (setValue(args.x, args.y, false)) return true;
    if (!active_) return false;
    for (ofxBaseGui* c : controls_)
        if (c->mouseDragged(args)) return true;
    return false;
}

bool ofxGuiGroup::mouseReleased(ofMouseEventArgs& args) {
    active_ = false;
    for (ofxBaseGui* c : controls_)
        if (c->mouseReleased(args)) return true;
    return isShownAt(args.x, args.y);
}

bool ofxGuiGroup::mouseMoved(ofMouseEventArgs& args) {
    for (ofxBaseGui* c : controls_)
        if (c->mouseMoved(args)) return true;
    return isShownAt(args.x, args.y);
}

bool ofxGuiGroup::mouseScrolled(ofMouseEventArgs& args) {
    for (ofxBaseGui* c : controls_)
        if (c->mouseScrolled(args)) return true;
    return isShownAt(args.x, args.y);
}

void ofxGuiGroup::sizeChangedCB() {
    float y = rect_.y + headerHeight_ + spacing_;
    for (ofxBaseGui* c : controls_) {
        c->setPosition(rect_.x, y + spacing_);
        y += c->getHeight() + spacing_;
    }
    rect_.height = y - rect_.y;
    setNeedsRedraw();
    if (parent_) parent_->sizeChangedCB();
}

bool ofxGuiGroup::setValue(float x, float y, bool press) {
    if (!isGuiDrawing()) {
        active_ = false;
        return false;
    }
    if (press && isShownAt(x, y)) active_ = true;
    return false;
}

void ofxGuiGroup::generateDraw() {
    background_.clear();
    background_.setFilled(true);
    background_.setFillColor(backgroundColor_);
    background_.rectangle(rect_);
    header_.clear();
    header_.setFilled(true);
    header_.setFillColor(headerBackgroundColor_);
    header_.rectangle(rect_.x, rect_.y + 1, rect_.width, headerHeight_);
    nameMesh_ = getTextMesh(name_, rect_.x + textPadding, rect_.y + headerHeight_ * 0.5f + 4);
}

void ofxGuiGroup::render() {
    background_.draw();
    header_.draw();
    drawText(nameMesh_);
    for (ofxBaseGui* c : controls_) c->draw();
}
