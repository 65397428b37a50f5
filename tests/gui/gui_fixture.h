// A fixture for control tests: the recording renderer installed, and helpers to read what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ofGraphics.h"
#include "ofRecordingRenderer.h"
#include "ofUtils.h"

// Gives each test its own recording renderer and makes it the current one, so that draw calls land
// in rec, where paths and meshes read them back in drawing order. A derived SetUp must call this
// one before it draws. skipFrames lets drawn controls grow stale without recording anything.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override { ofSetCurrentRenderer(rec); }
    void TearDown() override { ofSetCurrentRenderer(nullptr); }

    std::vector<ofRecordedCall> paths() const { return rec->callsOf(ofRecordedCall::PATH); }
    std::vector<ofRecordedCall> meshes() const { return rec->callsOf(ofRecordedCall::MESH); }

    // Plays n frames without drawing anything.
    static void skipFrames(int n) {
        for (int i = 0; i < n; ++i) ofAdvanceFrameNum();
    }

    std::shared_ptr<ofRecordingRenderer> rec = std::make_shared<ofRecordingRenderer>();
};

// Returns an AssertionResult so that EXPECT_TRUE prints both rectangles on a mismatch.
inline ::testing::AssertionResult sameRect(const ofRectangle& actual, const ofRectangle& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.width << ", "
                                         << actual.height << ") instead of (" << expected.x << ", " << expected.y
                                         << ", " << expected.width << ", " << expected.height << ")";
}
