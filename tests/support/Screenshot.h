// Reads pixels of an X display's root window into 8-bit RGB, as the window system shows them.
// Any thread; it opens its own connection to the display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexlo_test {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // rows from the top, 3 bytes per pixel

    bool empty() const { return rgb.empty(); }
    // The pixel at (x, y), origin top left, as 0xRRGGBB.
    std::uint32_t at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return (std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
    }
};

// The rectangle (x, y, width, height) of the root window of display (such as ":7"; empty: $DISPLAY).
// Empty image when the display cannot be opened.
RgbImage screenshot(const std::string& display, int x, int y, int width, int height);

}  // namespace vexlo_test
