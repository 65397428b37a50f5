// A slider over a range: a bar filled from the left to the value, the name at the left and the value at
// the right. A press in the slider and the drags that follow set the value from the mouse's x across the
// slider's width, clamped to the range; int sliders take the nearest whole number. The value lives in an
// ofParameter<T>, whose change event every assignment raises.
// Main thread only.
#pragma once

#include <string>

#include "ofParameter.h"
#include "ofPath.h"
#include "ofxBaseGui.h"

template <typename T>
class ofxSlider : public ofxBaseGui {
public:
    ofxSlider() = default;

    // Sets the name, the range and the value (raising the change event), sizes the control and
    // subscribes it to the mouse.
    ofxSlider* setup(const std::string& name, T value, T min, T max, float width = static_cast<float>(defaultWidth),
                     float height = static_cast<float>(defaultHeight));

    operator const T&() const { return value_.get(); }  // NOLINT: reads like the value
    ofxSlider& operator=(T value);
    T getMin() const { return value_.getMin(); }
    T getMax() const { return value_.getMax(); }
    ofParameter<T>& getParameter() { return value_; }

    template <typename L, typename M>
    void addListener(L* listener, M method, int priority = OF_EVENT_ORDER_AFTER_APP) {
        value_.addListener(listener, method, priority);
    }
    template <typename L, typename M>
    void removeListener(L* listener, M method, int priority = OF_EVENT_ORDER_AFTER_APP) {
        value_.removeListener(listener, method, priority);
    }

    // The value at window x: left edge min, right edge max, clamped beyond them.
    T valueAt(float x) const;


protected:
    void generateDraw() override;
    void render() override;
    bool setValue(float x, float y, bool press) override;

private:
    ofParameter<T> value_;
    T drawnValue_{};  // the value the cached geometry shows
    ofPath background_;
    ofPath bar_;
    ofMesh textMesh_;  // the name and the value
};

using ofxIntSlider = ofxSlider<int>;
using ofxFloatSlider = ofxSlider<float>;

extern template class ofxSlider<int>;
extern template class ofxSlider<float>;
