// The viewer's colours as a screenshot shows them, and the pixel tests the end-to-end suites share.
// Any thread (no state).
#pragma once

#include <cstdint>

#include "Screenshot.h"

namespace vexlo_test {

constexpr std::uint32_t kGreen = 0x18DB5C;       // (24, 219, 92): bars, curves, the notice's box
constexpr std::uint32_t kLabelGrey = 0x646464;   // (100, 100, 100): a row's name label box
constexpr std::uint32_t kFillGrey = 0x808080;    // (128, 128, 128): a toggle's box while on, a slider's bar
constexpr std::uint32_t kHeaderBand = 0x2D2D2D;  // (64, 64, 64) at alpha 180 over black: a menu's header band

// Every channel of pixel within tolerance of want's (both 0xRRGGBB).
inline bool near(std::uint32_t pixel, std::uint32_t want, int tolerance = 6) {
    for (int shift : {16, 8, 0}) {
        const int a = (pixel >> shift) & 0xFF, b = (want >> shift) & 0xFF;
        if (a - b > tolerance || b - a > tolerance) return false;
    }
    return true;
}

inline bool isWhite(std::uint32_t p) { return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200; }

// The white pixels (text) in the rectangle from (x0, y0) up to, not including, (x1, y1).
inline int whitePixels(const RgbImage& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += isWhite(img.at(x, y));
    return n;
}

// The waiting notice's box in a 1024-pixel-wide window: it spans x 362 to 662 and y 2 to 14.
inline bool noticeShown(const RgbImage& img) { return near(img.at(363, 8), kGreen) && near(img.at(661, 3), kGreen); }

}  // namespace vexlo_test
