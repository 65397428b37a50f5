// The value mapping of one row: where a value and the baseline lie vertically, on the plain scale
// (0..maximum, baseline at the bottom edge) or, once minimum is below 0, the symmetric scale
// (-maximum..maximum, baseline in the middle). Shared by the bars and the filled curves. Main thread only.
#pragma once

#include <cmath>
#include <cstddef>

#include "Graph.h"

class ValueScale {
public:
    template <class T>
    ValueScale(const DataContainer<T>& data, const ofRectangle& rect) : maximum_(data.maximum) {
        const double h = rect.height;
        symmetric_ = data.minimum < 0.0;
        if (symmetric_) {
            base_ = h * 0.5;
            in_ = -data.maximum;
            out0_ = h * 0.5;
            out1_ = -h * 0.5;
        } else {
            base_ = h;
            in_ = 0.0;
            out0_ = 0.0;
            out1_ = -h;
        }
        y0_ = static_cast<double>(rect.y) + base_;
    }

    bool symmetric() const { return symmetric_; }
    // The baseline's y, the position of 0.
    double baselineY() const { return y0_; }
    // Offset of v from the baseline, negative upward; multiplied before divided. maximum >= 1, so the
    // divisor is never 0 (an infinite maximum yields NaN for an infinite v, which the renderer gets as is).
    // For a finite v and maximum the result is not finite only when an intermediate overflows (v - in,
    // the product, or maximum - in on the symmetric scale past half the largest double). Only then is it
    // computed again, with both sides halved and the division first: every finite result stays as it
    // was, and on this path |v| <= maximum keeps the quotient within [-1, 1] and maximum maps exactly
    // to out1, the top edge.
    double offset(double v) const {
        const double r = (v - in_) * (out1_ - out0_) / (maximum_ - in_) + out0_;
        if (std::isfinite(r) || !std::isfinite(v) || !std::isfinite(maximum_)) return r;
        return (v * 0.5 - in_ * 0.5) / (maximum_ * 0.5 - in_ * 0.5) * (out1_ - out0_) + out0_;
    }
    double y(double v) const { return y0_ + offset(v); }

    // static_cast<float>(y(v[k])) into ys[k] for k < n, the same bits as one by one, several values at a
    // time (ValueScale.cpp): every lane does the same subtraction, product, division and sum, and a lane
    // whose result is not finite is done again by offset, fallback and all.
    void ysAsFloat(const double* v, float* ys, std::size_t n) const;

private:
    double maximum_;
    bool symmetric_ = false;
    double base_ = 0.0;  // baseline below rect.y
    double in_ = 0.0;    // the value that maps to out0
    double out0_ = 0.0;
    double out1_ = 0.0;
    double y0_ = 0.0;  // rect.y + base
};

// The zero line of the symmetric scale, drawn over a row's bars or fill.
inline void drawZeroLine(const ofRectangle& rect, const ValueScale& scale) {
    ofSetLineWidth(1.25f);
    ofSetColor(175, 150, 150);
    const float y0 = static_cast<float>(scale.baselineY());
    ofDrawLine(rect.x, y0, rect.x + rect.width, y0);
}
