// An on/off control: a check box, filled while on, and its name. A press in the check box flips the
// value, which lives in an ofParameter<bool> so that others can listen to it.
// Main thread only.
#pragma once

#include <string>

#include "ofParameter.h"
#include "ofPath.h"
#include "ofxBaseGui.h"

class ofxToggle : public ofxBaseGui {
public:
    ofxToggle() = default;

    // Sets the name and the value (raising the change event), sizes the control and subscribes it to the mouse.
    ofxToggle* setup(const std::string& name, bool value, float width = static_cast<float>(defaultWidth),
                     float height = static_cast<float>(defaultHeight));

    operator const bool&() const { return value_.get(); }  // NOLINT: reads like the value
    ofxToggle& operator=(bool value);
    ofParameter<bool>& getParameter() { return value_; }

    template <typename L, typename M>
    void addListener(L* listener, M method, int priority = OF_EVENT_ORDER_AFTER_APP) {
        value_.addListener(listener, method, priority);
    }
    template <typename L, typename M>
    void removeListener(L* listener, M method, int priority = OF_EVENT_ORDER_AFTER_APP) {
        value_.removeListener(listener, method, priority);
    }

    // The check box in window pixels: a square one pixel inside the control's top-left corner.
    ofRectangle getCheckboxRect() const;


protected:
    void generateDraw() override;
    void render() override;
    bool setValue(float x, float y, bool press) override;

private:
    ofParameter<bool> value_;
    bool drawnValue_ = false;  // the value the cached geometry shows
    ofPath background_;
    ofPath checkbox_;
    ofMesh nameMesh_;
};
