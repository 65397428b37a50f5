// A group of controls below a header band. Main thread only.
#include "ofxGuiGroup.h"

#include <cassert>

#include "ofGraphics.h"

// Stacks controls under a header band and stands between them and the mouse. setup comes first,
// since add and sizeChangedCB count with the header height and spacing it sets. A press shown on
// the group makes it active, and presses and drags then go to the controls in order until one uses
// them up; a release ends that. Controls are drawn after the group's frame, so they lie over it.
ofxGuiGroup* ofxGuiGroup::setup(const std::string& name, const std::string& filename, float x, float y) {
    registerMouseEventsIfTopLevel();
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
    assert(control && control != this && !control->getParent() && "a control lies in one group, not its own");
    if (!control || control == this) return;
    controls_.push_back(control);
    // The height already reaches the end of the last entry: in a group set up at y 10, two 18 px
    // controls land at 30 and 49, and the height grows from 19 to 38 to 57.
    control->setPosition(rect_.x, rect_.y + rect_.height + spacing_);
    rect_.height += control->getHeight() + spacing_;
    // The group hands the mouse on from here, so a control still subscribed would get an event
    // twice.
    control->unregisterMouseEvents();
    control->setParent(this);
    setNeedsRedraw();
    if (parent_) parent_->sizeChangedCB();
}

void ofxGuiGroup::setPosition(float x, float y) {
    const float dx = x - rect_.x;
    const float dy = y - rect_.y;
    if (dx == 0.0f && dy == 0.0f) return;
    // The offset is taken before rect_ changes; a nested group moves its own controls in turn.
    for (ofxBaseGui* c : controls_) {
        const ofVec3f p = c->getPosition();
        c->setPosition(p.x + dx, p.y + dy);
    }
    ofxBaseGui::setPosition(x, y);
}

bool ofxGuiGroup::passToControls(bool (ofxBaseGui::*handler)(ofMouseEventArgs&), ofMouseEventArgs& args) {
    for (ofxBaseGui* c : controls_)
        if ((c->*handler)(args)) return true;
    return false;
}

// Presses and drags reach the controls only while the group holds a press made inside it.
bool ofxGuiGroup::mousePressed(ofMouseEventArgs& args) {
    // A panel being dragged uses the event up here. A group that is not drawn loses active_ in
    // this call, so its controls get nothing.
    if (setValueIfDrawn(args.x, args.y, true)) return true;
    return active_ && passToControls(&ofxBaseGui::mousePressed, args);
}

bool ofxGuiGroup::mouseDragged(ofMouseEventArgs& args) {
    if (setValueIfDrawn(args.x, args.y, false)) return true;
    return active_ && passToControls(&ofxBaseGui::mouseDragged, args);
}

bool ofxGuiGroup::mouseReleased(ofMouseEventArgs& args) {
    endPress();
    return passToControls(&ofxBaseGui::mouseReleased, args) || isShownAt(args.x, args.y);
}

bool ofxGuiGroup::mouseMoved(ofMouseEventArgs& args) {
    return passToControls(&ofxBaseGui::mouseMoved, args) || isShownAt(args.x, args.y);
}

bool ofxGuiGroup::mouseScrolled(ofMouseEventArgs& args) {
    return passToControls(&ofxBaseGui::mouseScrolled, args) || isShownAt(args.x, args.y);
}

void ofxGuiGroup::sizeChangedCB() {
    // Starts over from the header and arrives at the same places as add.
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
    if (press && isShownAt(x, y)) active_ = true;
    return false;
}

void ofxGuiGroup::generateDraw() {
    setFilledRectangle(background_, backgroundColor_, rect_);
    setFilledRectangle(header_, headerBackgroundColor_, headerRect());
    nameMesh_ = getTextMesh(name_, rect_.x + textPadding, textBaseline(rect_.y, headerHeight_));
}

void ofxGuiGroup::render() {
    background_.draw();
    header_.draw();
    drawText(nameMesh_);
    for (ofxBaseGui* c : controls_) c->draw();
}
