// How the renderer's vertices, in window pixels with y down, go to clip space, and the viewport that
// takes them back to framebuffer pixels. A pure computation (no GL call), so its exactness is tested
// without a display. Any thread.
//
// The viewport is a square with a power-of-two side, centred on the framebuffer's top-left corner. A
// vertex's clip coordinates are then its framebuffer coordinates times a power of two, and GL's viewport
// transform (scale by half the side, translate by 0) gives them back to the bit, y flipped back to the
// top-left origin as well. And a vertex thousands of pixels outside the window is still inside the clip
// volume: software GL draws a triangle that crosses the window's edge as it is, where clipping it would
// send the whole draw call through Mesa's clipping stage on the main thread, several times slower.
// When GL cannot make a viewport twice the framebuffer's size, the framebuffer's own viewport is used.
#pragma once

#include "ofGLFrameBuilder.h"

struct ofGLClipSpace {
    // For glViewport: GL's lower-left corner and size, in framebuffer pixels.
    int viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
    // clip = position * scale + offset, for x and y.
    float scaleX = 0.0f, scaleY = 0.0f, offsetX = 0.0f, offsetY = 0.0f;
};

// maxWidth and maxHeight are GL_MAX_VIEWPORT_DIMS.
inline ofGLClipSpace ofGLClipSpaceFor(const ofGLFrameBuilder::FrameSize& size, int maxWidth, int maxHeight) {
    ofGLClipSpace c;
    const int fbW = size.fbWidth > 0 ? size.fbWidth : 0;
    const int fbH = size.fbHeight > 0 ? size.fbHeight : 0;
    const float pixelsX = size.width > 0 ? static_cast<float>(fbW) / static_cast<float>(size.width) : 1.0f;
    const float pixelsY = size.height > 0 ? static_cast<float>(fbH) / static_cast<float>(size.height) : 1.0f;
    int side = 1;
    const int most = maxWidth < maxHeight ? maxWidth : maxHeight;
    while (side <= most / 2) side *= 2;  // the largest power of two GL takes
    const int half = side / 2;
    if (half > 0 && half >= fbW && half >= fbH) {
        c.viewportX = -half;
        c.viewportY = fbH - half;
        c.viewportWidth = c.viewportHeight = side;
        const float toClip = 1.0f / static_cast<float>(half);  // a power of two: exact
        c.scaleX = pixelsX * toClip;
        c.scaleY = -pixelsY * toClip;
        return c;
    }
    c.viewportWidth = fbW;
    c.viewportHeight = fbH;
    c.scaleX = size.width > 0 ? 2.0f / static_cast<float>(size.width) : 0.0f;
    c.scaleY = size.height > 0 ? -2.0f / static_cast<float>(size.height) : 0.0f;
    c.offsetX = -1.0f;
    c.offsetY = 1.0f;
    return c;
}
