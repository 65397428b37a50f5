// A 1024 x 768 window on a private Xvfb with the OpenGL renderer installed, for pixel tests: frame() draws
// one frame through the renderer and reads the back buffer before the swap. Main thread only.
#pragma once

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "Screenshot.h"
#include "XvfbSession.h"
#include "ofAppGLFWWindow.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"

namespace vexlo_test {

class GlTestWindow {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    GlTestWindow() : xvfb_(kWidth, kHeight) {
        if (!xvfb_.ok() || !window_.setup(kWidth, kHeight)) return;
        renderer_ = std::make_shared<ofGLRenderer>();
        ofSetCurrentRenderer(renderer_);
    }
    ~GlTestWindow() {
        ofSetCurrentRenderer(nullptr);
        renderer_.reset();
        window_.close();
        ofAppGLFWWindow::terminate();
    }

    bool ok() const { return renderer_ && renderer_->isReady(); }
    const XvfbSession& xvfb() const { return xvfb_; }
    ofGLRenderer& renderer() { return *renderer_; }

    // The frame's coordinates span width x height window pixels; with a pixel scale s the framebuffer
    // (read back whole) holds width * s x height * s of them, as on a HiDPI screen.
    RgbImage frame(const std::function<void()>& draw, int width = kWidth, int height = kHeight) {
        renderer_->beginFrame(width, height);
        draw();
        renderer_->endFrame();
        RgbImage img;
        img.width = kWidth;
        img.height = kHeight;
        img.rgb.resize(static_cast<std::size_t>(kWidth) * kHeight * 3);
        std::vector<std::uint8_t> raw(img.rgb.size());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, raw.data());
        // GL rows run from the bottom.
        const std::size_t row = static_cast<std::size_t>(kWidth) * 3;
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(raw.data() + (kHeight - 1 - y) * row, row, img.rgb.data() + y * row);
        window_.swapBuffers();
        return img;
    }

private:
    XvfbSession xvfb_;
    ofAppGLFWWindow window_;
    std::shared_ptr<ofGLRenderer> renderer_;
};

// A test suite that shares one window: opened before its first case, closed after its last. Each case
// starts by checking that the window is there.
class GlWindowSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gWindow = new GlTestWindow(); }
    static void TearDownTestSuite() {
        delete gWindow;
        gWindow = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(gWindow->xvfb().ok()) << gWindow->xvfb().error();
        ASSERT_TRUE(gWindow->ok()) << "no OpenGL 3.3 core window on " << gWindow->xvfb().display();
    }

    static inline GlTestWindow* gWindow = nullptr;
};

}  // namespace vexlo_test
