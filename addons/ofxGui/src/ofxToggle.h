// An on/off control: a check box, filled while on, and its name. A press in the check box flips the
// value, which lives in an ofParameter<bool> so that others can listen to it.
// Main thread only.
#pragma once

#include <string>

#include "ofPath.h"
#include "ofxBaseGui.h"
#include "ofxGuiValue.h"

class ofxToggle : public ofxBaseGui, public ofxGuiValue<bool> {
public:
    ofxToggle() { redrawOnChange(value_); }
    ~ofxToggle() override { stopRedrawOnChange(value_); }

    // Sets the name and the value (raising the change event), sizes the control and subscribes it to the mouse.
    ofxToggle* setup(const std::string& name, bool value, float width = static_cast<float>(defaultWidth),
                     float height = static_cast<float>(defaultHeight));

    ofxToggle& operator=(bool value);

    // The check box in window pixels: a square one pixel inside the control's top-left corner.
    ofRectangle getCheckboxRect() const;

protected:
    void generateDraw() override;
    void render() override;
    bool setValue(float x, float y, bool press) override;

private:
    ofPath background_;
    ofPath checkbox_;
    ofMesh nameMesh_;
};
