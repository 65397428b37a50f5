// The renderer's mapping from window pixels to clip space and back through the viewport: exact to the bit
// where GL can make the large viewport, with room for vertices far outside the window, and the
// framebuffer's own viewport where it cannot.
#include <gtest/gtest.h>

#include <vector>

#include "ofGLClipSpace.h"

namespace {

// What GL (and Mesa's gallium state) does with the viewport: window x = clip x * w/2 + (x0 + w/2), and y
// likewise from the bottom edge, then flipped to the top-left origin of the framebuffer.
struct Window {
    float x, y;
};
Window toFramebuffer(const ofGLClipSpace& c, int fbHeight, float x, float y) {
    const float cx = x * c.scaleX + c.offsetX;
    const float cy = y * c.scaleY + c.offsetY;
    const float halfW = static_cast<float>(c.viewportWidth) * 0.5f;
    const float halfH = static_cast<float>(c.viewportHeight) * 0.5f;
    const float translateX = static_cast<float>(c.viewportX) + halfW;
    const float translateY = static_cast<float>(fbHeight) - (static_cast<float>(c.viewportY) + halfH);
    return {cx * halfW + translateX, cy * -halfH + translateY};
}

ofGLFrameBuilder::FrameSize frameSize(int w, int h, int scale) { return {w, h, w * scale, h * scale}; }

TEST(ClipSpace, WindowPixelsComeBackToTheBit) {
    struct Case {
        int width, height, scale;
    };
    const Case cases[] = {{1024, 768, 1}, {1000, 701, 1}, {1024, 768, 2}, {1, 1, 1}, {8192, 8192, 1}};
    // Pixel corners and centres, thirds, a tiny offset, and points far outside the window. (A subnormal
    // coordinate may come back as 0, which is what a rasterizer with 1/256-pixel steps makes of it anyway.)
    const std::vector<float> at = {0.0f,    -0.0f,      1e-30f, 0.1f,     1.0f / 3.0f, 0.5f,
                                   1.0f,    255.99998f, 383.5f, 511.25f,  767.0f,      767.9999f,
                                   1023.5f, 1024.0f,    -1.0f,  -3000.7f, 4000.3f};
    for (const Case& k : cases) {
        const ofGLFrameBuilder::FrameSize size = frameSize(k.width, k.height, k.scale);
        const ofGLClipSpace c = ofGLClipSpaceFor(size, 16384, 16384);
        ASSERT_EQ(c.viewportWidth, 16384);
        ASSERT_EQ(c.viewportHeight, 16384);
        for (float x : at)
            for (float y : at) {
                const Window w = toFramebuffer(c, size.fbHeight, x, y);
                EXPECT_EQ(w.x, x * static_cast<float>(k.scale)) << k.width << "x" << k.height << " at " << x;
                EXPECT_EQ(w.y, y * static_cast<float>(k.scale)) << k.width << "x" << k.height << " at " << y;
            }
    }
}

TEST(ClipSpace, VerticesFarOutsideTheWindowStayInsideTheClipVolume) {
    const ofGLClipSpace c = ofGLClipSpaceFor(frameSize(1024, 768, 1), 16384, 16384);
    for (float v : {-7000.0f, 0.0f, 1024.0f, 768.0f, 8000.0f}) {
        const float cx = v * c.scaleX + c.offsetX, cy = v * c.scaleY + c.offsetY;
        EXPECT_TRUE(cx >= -1.0f && cx <= 1.0f) << v;
        EXPECT_TRUE(cy >= -1.0f && cy <= 1.0f) << v;
    }
}

TEST(ClipSpace, TheLargestPowerOfTwoGlTakes) {
    // Limits that are not powers of two, or differ between width and height.
    EXPECT_EQ(ofGLClipSpaceFor(frameSize(1024, 768, 1), 16383, 16384).viewportWidth, 8192);
    EXPECT_EQ(ofGLClipSpaceFor(frameSize(1024, 768, 1), 32768, 8192).viewportWidth, 8192);
    const ofGLClipSpace c = ofGLClipSpaceFor(frameSize(1024, 768, 1), 4096, 4096);
    EXPECT_EQ(c.viewportX, -2048);
    EXPECT_EQ(c.viewportY, 768 - 2048);
}

TEST(ClipSpace, TheFramebuffersOwnViewportWhereGlCannotMakeOneTwiceItsSize) {
    for (const ofGLFrameBuilder::FrameSize size :
         {frameSize(3000, 768, 1), frameSize(1024, 3000, 1), frameSize(2048, 1536, 2)}) {
        const ofGLClipSpace c = ofGLClipSpaceFor(size, 4096, 4096);
        EXPECT_EQ(c.viewportX, 0);
        EXPECT_EQ(c.viewportY, 0);
        EXPECT_EQ(c.viewportWidth, size.fbWidth);
        EXPECT_EQ(c.viewportHeight, size.fbHeight);
        // The window's corners are the clip volume's corners.
        const Window origin = toFramebuffer(c, size.fbHeight, 0.0f, 0.0f);
        const Window corner =
            toFramebuffer(c, size.fbHeight, static_cast<float>(size.width), static_cast<float>(size.height));
        EXPECT_EQ(origin.x, 0.0f);
        EXPECT_EQ(origin.y, 0.0f);
        EXPECT_FLOAT_EQ(corner.x, static_cast<float>(size.fbWidth));
        EXPECT_FLOAT_EQ(corner.y, static_cast<float>(size.fbHeight));
    }
}

TEST(ClipSpace, AnEmptyWindowGivesFiniteNumbers) {
    const ofGLClipSpace c = ofGLClipSpaceFor(frameSize(0, 0, 1), 16384, 16384);
    EXPECT_EQ(c.scaleX * 0.0f, 0.0f);
    EXPECT_EQ(c.scaleY * 0.0f, 0.0f);
    const ofGLClipSpace none = ofGLClipSpaceFor(frameSize(640, 480, 1), 0, 0);
    EXPECT_EQ(none.viewportWidth, 640);
    EXPECT_EQ(none.viewportHeight, 480);
}

}  // namespace
