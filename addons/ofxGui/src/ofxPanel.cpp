// The control panel. Main thread only.
#include "ofxPanel.h"

#include "ofGraphics.h"

// Adds a border and dragging by the header to the group. A press in the header stores the mouse's
// offset from the corner, later drags place the panel by that offset, and endPress lets go.
ofxPanel* ofxPanel::setup(const std::string& name, const std::string& filename, float x, float y) {
    ofxGuiGroup::setup(name, filename, x, y);
    return this;
}

void ofxPanel::generateDraw() {
    border_.clear();
    border_.setStrokeColor(borderColor_);
    border_.setStrokeWidth(1);
    border_.setFilled(false);
    border_.rectangle(rect_.x, rect_.y, rect_.width + 1, rect_.height - bottomSpacing_);

    ofColor header = headerBackgroundColor_;
    header.a = 180;
    setFilledRectangle(headerBand_, header, headerRect());

    nameMesh_ = getTextMesh(getName(), rect_.x + textPadding, textBaseline(rect_.y, headerHeight_));
}

void ofxPanel::render() {
    border_.draw();
    headerBand_.draw();

    const ofStyle style = ofGetStyle();
    // The blend mode and colour are changed for the name and the controls, then put back for
    // whatever is drawn next.
    if (style.blendingMode != OF_BLENDMODE_ALPHA) ofEnableAlphaBlending();
    const ofColor previous = style.color;
    ofSetColor(textColor_);
    bindFontTexture();
    nameMesh_.draw();
    unbindFontTexture();

    for (ofxBaseGui* c : controls_) c->draw();

    ofSetColor(previous);
    if (style.blendingMode != OF_BLENDMODE_ALPHA) ofEnableBlendMode(style.blendingMode);
}

bool ofxPanel::setValue(float x, float y, bool press) {
    if (press) {
        if (isShownAt(x, y)) {
            active_ = true;
            // For a panel at y 10 this takes y above 10 up to 28.
            if (y > rect_.y && y <= rect_.y + headerHeight_) {
                grabbed = true;
                grabOffset.set(x - rect_.x, y - rect_.y, 0);
            } else {
                grabbed = false;
            }
        }
        // False even when grabbed, so the group still offers the press to its controls.
        return false;
    }
    if (grabbed) {
        // Grabbed at (50, 20) with the corner at (10, 10), the offset is (40, 10); a drag to (90,
        // 60) puts the corner at (50, 50).
        setPosition(x - grabOffset.x, y - grabOffset.y);
        return true;
    }
    return false;
}

void ofxPanel::endPress() {
    grabbed = false;
    ofxGuiGroup::endPress();
}
