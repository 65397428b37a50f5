// A slider over a range, for int and float values. Main thread only.
#include "ofxSlider.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "ofUtils.h"

// Turns the mouse's x into a value in the range and draws that value as a bar with text. A press
// or drag goes through setValue to valueAt, and assigning the result raises the change event,
// which marks the slider stale so that the next draw rebuilds bar and text.
template <typename T>
ofxSlider<T>* ofxSlider<T>::setup(const std::string& name, T value, T min, T max, float width, float height) {
    name_ = name;
    rect_.setSize(width, height);
    value_.set(name, value, min, max);
    registerMouseEventsIfTopLevel();
    setNeedsRedraw();
    return this;
}

template <typename T>
ofxSlider<T>& ofxSlider<T>::operator=(T value) {
    value_ = value;
    return *this;
}

template <typename T>
T ofxSlider<T>::valueAt(float x) const {
    // The range may run backwards, with min above max, but std::clamp needs its bounds in order.
    const T lo = std::min(value_.getMin(), value_.getMax());
    const T hi = std::max(value_.getMin(), value_.getMax());
    if (!(rect_.width > 0.0f)) return value_.getMin();
    // With the left edge at 10, a width of 200 and a range of 0 to 10, x 75 gives t 0.325 and v
    // 3.25, which an int slider rounds to 3. Doubles keep the span of a wide int range from
    // overflowing.
    double t = (static_cast<double>(x) - rect_.x) / rect_.width;
    t = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
    const double v = value_.getMin() + t * (static_cast<double>(value_.getMax()) - value_.getMin());
    if constexpr (std::is_integral<T>::value) {
        return std::clamp(static_cast<T>(std::lround(v)), lo, hi);
    } else {
        return std::clamp(static_cast<T>(v), lo, hi);
    }
}

// A press inside takes the slider and sets the value; drags set it while the slider holds the press,
// wherever the mouse is, so that dragging past an end gives that end.
template <typename T>
bool ofxSlider<T>::setValue(float x, float y, bool press) {
    // A press elsewhere clears active_, so the drags after it are ignored.
    if (press) active_ = isShownAt(x, y);
    if (!active_) return false;
    const T v = valueAt(x);
    // Listeners hear nothing while the mouse moves within one value, yet the event is still used
    // up.
    if (v != value_.get()) value_ = v;
    return true;
}

template <typename T>
void ofxSlider<T>::generateDraw() {
    const T value = value_.get();
    setFilledRectangle(background_, backgroundColor_, rect_);

    const double span = static_cast<double>(value_.getMax()) - value_.getMin();
    // An empty range draws no bar, and a value outside the range stops at an end.
    const double t = span != 0.0 ? std::clamp((static_cast<double>(value) - value_.getMin()) / span, 0.0, 1.0) : 0.0;
    setFilledRectangle(bar_, fillColor_,
                       ofRectangle(rect_.x, rect_.y, static_cast<float>(rect_.width * t), rect_.height));

    const float baseline = textBaseline(rect_.y, rect_.height);
    const std::string valueText = ofToString(value);
    textMesh_ = getTextMesh(name_, rect_.x + textPadding, baseline);
    textMesh_.append(getTextMesh(valueText, rect_.x + rect_.width - textPadding - getTextWidth(valueText), baseline));
}

template <typename T>
void ofxSlider<T>::render() {
    background_.draw();
    bar_.draw();
    drawText(textMesh_);
}

// The template bodies are visible only here, so a slider of another type needs its own line.
template class ofxSlider<int>;
template class ofxSlider<float>;
