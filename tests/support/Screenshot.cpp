// Reading an X display's root window into 8-bit RGB through Xlib.
#include "Screenshot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vexlo_test {
namespace {
// The 8-bit value of a channel given by its mask in a pixel.
std::uint8_t channel(unsigned long pixel, unsigned long mask) {
    // A zero mask has no set bit to stop the loop below, and the division at the end would be by
    // zero.
    if (mask == 0) return 0;
    int shift = 0;
    while (!(mask & 1ul)) {
        mask >>= 1;
        ++shift;
    }
    // For mask 0xFF00 the loop leaves mask 0xFF and shift 8, so pixel 0x123456 gives 0x34.
    const unsigned long v = (pixel >> shift) & mask;
    // The shifted mask is the channel's largest value, so narrower channels are stretched to 0 to
    // 255: in a 5-bit channel 31 gives 255 and 16 gives 16 * 255 / 31 = 131.
    return static_cast<std::uint8_t>(v * 255 / mask);
}
}  // namespace

RgbImage screenshot(const std::string& display, int x, int y, int width, int height) {
    RgbImage out;
    Display* dpy = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!dpy) return out;
    XSync(dpy, False);
    XImage* img = XGetImage(dpy, DefaultRootWindow(dpy), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (img) {
        out.width = width;
        out.height = height;
        out.rgb.resize(static_cast<std::size_t>(width) * height * 3);
        for (int j = 0; j < height; ++j) {
            for (int i = 0; i < width; ++i) {
                const unsigned long p = XGetPixel(img, i, j);
                const std::size_t k = (static_cast<std::size_t>(j) * width + i) * 3;
                out.rgb[k] = channel(p, img->red_mask);
                out.rgb[k + 1] = channel(p, img->green_mask);
                out.rgb[k + 2] = channel(p, img->blue_mask);
            }
        }
        // Frees the pixel data together with the image structure.
        XDestroyImage(img);
    }
    XCloseDisplay(dpy);
    return out;
}

}  // namespace vexlo_test
