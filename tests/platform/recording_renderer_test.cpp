// Tests of the recording renderer: calls and the style recorded in order.
#include <gtest/gtest.h>

#include <memory>

#include "ofGraphics.h"
#include "ofRecordingRenderer.h"

namespace {

// Installs a fresh recording renderer as the current one for each test, then draws through the
// free functions and reads back what was recorded. Each recorded call carries a copy of its
// arguments and the style in force, so the tests can check order, geometry and colour without a
// window. The current renderer is shared by the whole program, so it is reset after each test and
// nothing is drawn into an old recording.
class RecordingRendererTest : public ::testing::Test {
protected:
    void SetUp() override { ofSetCurrentRenderer(rec); }
    void TearDown() override { ofSetCurrentRenderer(nullptr); }
    std::shared_ptr<ofRecordingRenderer> rec = std::make_shared<ofRecordingRenderer>();
};

TEST_F(RecordingRendererTest, FrameShowsExactCallsWithTheStyleInForce) {
    ofSetColor(255, 255, 255);
    ofDrawLine(0, 0, 1024, 0);
    ofSetLineWidth(2);
    ofSetColor(180, 180, 180);
    ofDrawLine(0, 768, 1024, 768);
    ofSetColor(ofColor(50, 50, 50, 255));
    // The negative height makes the rectangle reach up from y 766 to 754; the recording must keep
    // -12 rather than turn it into a positive height.
    ofDrawRectangle(ofRectangle(950, 766, 76, -12));
    ofDrawBitmapString("1.5e+06", 952, 764, 0);

    const auto draws = rec->drawCalls();
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].kind, ofRecordedCall::LINE);
    EXPECT_EQ(draws[0].args, (std::vector<float>{0, 0, 1024, 0}));
    EXPECT_EQ(draws[0].style.color, ofColor(255, 255, 255, 255));
    // No width has been set before the first line, so this checks the default of 1.
    EXPECT_EQ(draws[0].style.lineWidth, 1.0f);
    EXPECT_EQ(draws[1].style.color, ofColor(180, 180, 180, 255));
    EXPECT_EQ(draws[1].style.lineWidth, 2.0f);
    EXPECT_EQ(draws[2].kind, ofRecordedCall::RECTANGLE);
    EXPECT_EQ(draws[2].args, (std::vector<float>{950, 766, 76, -12}));  // corners not reordered
    EXPECT_EQ(draws[3].text, "1.5e+06");
    EXPECT_EQ(draws[3].args, (std::vector<float>{952, 764}));
    EXPECT_EQ(draws[3].style.color, ofColor(50, 50, 50, 255));
    // Four draws plus three colour changes and one width change make 8, while drawCalls returns
    // just the four draws.
    EXPECT_EQ(rec->calls().size(), 8u);  // every style call is recorded in order too
}

TEST_F(RecordingRendererTest, StylePersistsAcrossFrames) {
    rec->beginFrame(1024, 768);
    ofSetColor(180, 180, 180);
    ofSetLineWidth(2);
    rec->endFrame();
    // Clearing drops the first frame's calls but must leave the style alone, so the line in the
    // second frame still gets the grey and width 2.
    rec->clearCalls();
    rec->beginFrame(1024, 768);
    ofDrawLine(0, 0, 10, 0);
    rec->endFrame();
    const auto lines = rec->callsOf(ofRecordedCall::LINE);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].style.color, ofColor(180, 180, 180, 255));
    EXPECT_EQ(lines[0].style.lineWidth, 2.0f);
    EXPECT_EQ(ofGetStyle().lineWidth, 2.0f);
}

TEST_F(RecordingRendererTest, ShapeIsFilledInTheColourCurrentAtEndShape) {
    // The colour changes between vertices, yet the whole shape takes (1, 2, 3), the last one set
    // before ofEndShape. The END_SHAPE call also gathers all three points, although each vertex is
    // recorded as a call of its own.
    ofBeginShape();
    ofFill();
    ofVertex(0, 50);
    ofSetColor(24, 219, 92);
    ofVertex(25, 25);
    ofSetColor(1, 2, 3);
    ofVertex(100, 50);
    ofEndShape(false);
    const auto shapes = rec->callsOf(ofRecordedCall::END_SHAPE);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].vertices, (std::vector<ofVec2f>{{0, 50}, {25, 25}, {100, 50}}));
    EXPECT_EQ(shapes[0].style.color, ofColor(1, 2, 3, 255));
    EXPECT_EQ(rec->callsOf(ofRecordedCall::VERTEX).size(), 3u);
}

TEST_F(RecordingRendererTest, SetColorFormsAndBlending) {
    ofSetColor(1, 2, 3);
    EXPECT_EQ(ofGetStyle().color, ofColor(1, 2, 3, 255));
    ofSetColor(ofColor(0, 0, 0, 127));
    EXPECT_EQ(ofGetStyle().color, ofColor(0, 0, 0, 127));
    EXPECT_EQ(ofGetStyle().blendingMode, OF_BLENDMODE_ALPHA);
    // Alpha blending was already in force above, so switching to add first lets the next check
    // show that ofEnableAlphaBlending really changes the mode.
    ofEnableBlendMode(OF_BLENDMODE_ADD);
    EXPECT_EQ(ofGetStyle().blendingMode, OF_BLENDMODE_ADD);
    ofEnableAlphaBlending();
    EXPECT_EQ(ofGetStyle().blendingMode, OF_BLENDMODE_ALPHA);
    ofBackground(30, 30, 30, 255);
    EXPECT_EQ(ofGetStyle().bgColor, ofColor(30, 30, 30, 255));
    ofBackgroundGradient(ofColor(0, 0, 0, 255), ofColor(10, 10, 10, 255), OF_GRADIENT_CIRCULAR);
    const auto g = rec->callsOf(ofRecordedCall::BACKGROUND_GRADIENT);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].color2, ofColor(10, 10, 10, 255));
    EXPECT_EQ(g[0].args, std::vector<float>{1});
}

}  // namespace
