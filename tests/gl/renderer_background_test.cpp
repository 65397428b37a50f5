// The kept background of the OpenGL renderer: a frame that starts with the clear and the same background
// gradient as the frames before it takes their pixels from a copy, and has the pixels it has when drawn
// whole; a frame whose clear or gradient differs is drawn whole.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

#include "GlTestWindow.h"

using vexlo_test::RgbImage;

namespace {

class BackgroundTest : public vexlo_test::GlWindowSuite {
protected:
    // ofBackground outside a frame sets the colour that the next frames are cleared to.
    void TearDown() override { ofBackground(0, 0, 0); }
    struct Frame {
        RgbImage image;
        std::size_t drawCalls = 0;
    };
    static Frame frame(const std::function<void()>& draw) {
        Frame f;
        f.image = gWindow->frame(draw);
        f.drawCalls = gWindow->renderer().lastFrameStats().drawCalls;
        return f;
    }
    // What the graphs draw over the background: translucent and opaque rectangles, a line, text, a curve.
    static void rows() {
        ofSetColor(200, 100, 50);
        ofDrawRectangle(10.5f, 20.25f, 300, 40);
        ofSetColor(20, 200, 100, 100);
        ofDrawRectangle(100, 30, 500, 300);
        ofSetColor(180, 180, 180);
        ofSetLineWidth(2);
        ofDrawLine(0, 444, 1024, 444);
        ofSetColor(255, 255, 255);
        ofDrawBitmapString("Frame 12345", 600, 700);
        ofSetColor(0, 200, 100);
        ofBeginShape();
        ofVertex(0, 760);
        for (int i = 0; i <= 400; ++i) ofVertex(i * 2.56f, 700.0f - static_cast<float>((i * 37) % 101));
        ofVertex(1024, 760);
        ofEndShape(false);
    }
};

// The copy is taken from the second frame in a row that starts the same way and used from the third on,
// which then makes one draw call less (the gradient's) and has the same pixels, in every gradient mode,
// opaque or translucent over the clear colour.
TEST_F(BackgroundTest, FramesFromTheCopyHaveThePixelsOfFramesDrawnWhole) {
    struct Case {
        const char* name;
        ofColor clear, start, end;
        ofGradientMode mode;
    };
    const Case cases[] = {
        {"circular, as the viewer draws it", ofColor(30, 30, 30), ofColor(0, 0, 0), ofColor(10, 10, 10),
         OF_GRADIENT_CIRCULAR},
        {"circular, wide colours", ofColor(0, 0, 0), ofColor(250, 10, 120), ofColor(5, 240, 30), OF_GRADIENT_CIRCULAR},
        {"linear", ofColor(0, 0, 0), ofColor(0, 0, 0), ofColor(40, 60, 80), OF_GRADIENT_LINEAR},
        {"bar", ofColor(0, 0, 0), ofColor(40, 60, 80), ofColor(200, 0, 0), OF_GRADIENT_BAR},
        {"translucent over the clear", ofColor(90, 20, 200), ofColor(0, 0, 0, 100), ofColor(200, 200, 0, 30),
         OF_GRADIENT_CIRCULAR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto scene = [&] {
            ofBackgroundGradient(c.start, c.end, c.mode);
            rows();
        };
        ofBackground(c.clear);
        const Frame whole = frame(scene);
        const Frame copied = frame(scene);
        const Frame fromCopy = frame(scene);
        EXPECT_EQ(copied.drawCalls, whole.drawCalls);
        EXPECT_LT(fromCopy.drawCalls, whole.drawCalls) << "the third frame takes the copy";
        EXPECT_TRUE(copied.image.rgb == whole.image.rgb);
        EXPECT_TRUE(fromCopy.image.rgb == whole.image.rgb);
    }
}

// A frame whose clear or gradient is not the copy's is drawn whole, and so is one that draws anything
// between the clear and the gradient: none shows the copy's pixels.
TEST_F(BackgroundTest, FrameThatStartsOtherwiseIsDrawnWhole) {
    const auto gradient = [](const ofColor& end) {
        return [end] {
            ofBackgroundGradient(ofColor(0, 0, 0, 100), end, OF_GRADIENT_CIRCULAR);
            rows();
        };
    };
    ofBackground(ofColor(60, 20, 160));
    const Frame first = frame(gradient(ofColor(200, 200, 0, 30)));
    frame(gradient(ofColor(200, 200, 0, 30)));
    ASSERT_LT(frame(gradient(ofColor(200, 200, 0, 30))).drawCalls, first.drawCalls);

    ofBackground(ofColor(10, 120, 20));
    const Frame otherClear = frame(gradient(ofColor(200, 200, 0, 30)));
    EXPECT_EQ(otherClear.drawCalls, first.drawCalls);
    EXPECT_NE(otherClear.image.at(512, 384), first.image.at(512, 384));  // the clear shows through

    ofBackground(ofColor(60, 20, 160));
    const Frame otherEnd = frame(gradient(ofColor(0, 200, 200, 30)));
    EXPECT_EQ(otherEnd.drawCalls, first.drawCalls);
    EXPECT_NE(otherEnd.image.at(2, 2), first.image.at(2, 2));  // a corner has the end colour

    const Frame somethingFirst = frame([&] {
        ofSetColor(255, 0, 0);
        ofDrawRectangle(500, 370, 30, 30);
        gradient(ofColor(200, 200, 0, 30))();
    });
    EXPECT_GT(somethingFirst.drawCalls, first.drawCalls);
    EXPECT_NE(somethingFirst.image.at(512, 384), first.image.at(512, 384));  // the red square under the gradient

    // And the copy, kept meanwhile, still has the right pixels.
    frame(gradient(ofColor(200, 200, 0, 30)));
    const Frame again = frame(gradient(ofColor(200, 200, 0, 30)));
    EXPECT_LT(again.drawCalls, first.drawCalls);
    EXPECT_TRUE(again.image.rgb == first.image.rgb);
}

}  // namespace
