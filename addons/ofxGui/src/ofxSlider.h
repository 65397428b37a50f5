// A slider over a range: a bar filled from the left to the value, the name at the left and the value at
// the right. A press in the slider and the drags that follow set the value from the mouse's x across the
// slider's width, clamped to the range; int sliders take the nearest whole number. The value lives in an
// ofParameter<T>, whose change event every assignment raises.
// Main thread only.
#pragma once

#include <string>

#include "ofPath.h"
#include "ofxBaseGui.h"
#include "ofxGuiValue.h"

template <typename T>
class ofxSlider : public ofxBaseGui, public ofxGuiValue<T> {
public:
    ofxSlider() { redrawOnChange(value_); }
    ~ofxSlider() override { stopRedrawOnChange(value_); }

    // Sets the name, the range and the value (raising the change event), sizes the control and
    // subscribes it to the mouse.
    ofxSlider* setup(const std::string& name, T value, T min, T max, float width = static_cast<float>(defaultWidth),
                     float height = static_cast<float>(defaultHeight));

    ofxSlider& operator=(T value);
    T getMin() const { return value_.getMin(); }
    T getMax() const { return value_.getMax(); }

    // The value at window x: left edge min, right edge max, clamped beyond them.
    T valueAt(float x) const;

protected:
    void generateDraw() override;
    void render() override;
    bool setValue(float x, float y, bool press) override;

    using ofxGuiValue<T>::value_;

private:
    ofPath background_;
    ofPath bar_;
    ofMesh textMesh_;  // the name and the value
};

using ofxIntSlider = ofxSlider<int>;
using ofxFloatSlider = ofxSlider<float>;

extern template class ofxSlider<int>;
extern template class ofxSlider<float>;
