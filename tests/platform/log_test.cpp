// Tests of the logger's line format, levels and channels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ofLog.h"

namespace {

// Checks the logger from the text of a line to where it ends up. A table of cases compares the
// result of ofFormatLogLine for each level, then captured output shows which standard stream a
// message reaches, and last a channel that stores its lines shows what the level threshold lets
// through. Level and channel are set through free functions and outlast a test, so the last test
// sets the notice level and a null channel again before it ends.
struct LineCase {
    ofLogLevel level;
    const char* module;
    const char* text;
    const char* line;
};

TEST(Log, LineFormat) {
    const LineCase cases[] = {
        {OF_LOG_ERROR, "ofxOscReceiver", "ProcessMessage: bad", "[ error ] ofxOscReceiver: ProcessMessage: bad"},
        {OF_LOG_NOTICE, "", "hello", "[notice ] hello"},
        {OF_LOG_WARNING, "m", "w", "[warning] m: w"},
        {OF_LOG_VERBOSE, "m", "v", "[verbose] m: v"},
        {OF_LOG_FATAL_ERROR, "", "f", "[ fatal ] f"},
    };
    for (const auto& c : cases) EXPECT_EQ(ofFormatLogLine(c.level, c.module, c.text), c.line);
}

// Both captures must start before the first message. The pieces "argument " and 3 come out joined
// as one line, and the two error levels keep their call order.
TEST(Log, ErrorsGoToStandardErrorTheRestToStandardOutput) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ofLogError("ofxOscReceiver") << "argument " << 3;
    ofLogNotice() << "note";
    ofLogFatalError() << "gone";
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "[notice ] note\n");
    EXPECT_EQ(err, "[ error ] ofxOscReceiver: argument 3\n[ fatal ] gone\n");
}

struct Capture : ofBaseLoggerChannel {
    std::vector<std::string> lines;
    void log(ofLogLevel level, const std::string& module, const std::string& message) override {
        lines.push_back(ofFormatLogLine(level, module, message));
    }
};

TEST(Log, LevelThresholdAndChannel) {
    // The test keeps its own shared pointer, so the lines can still be read after the channel is
    // replaced.
    auto capture = std::make_shared<Capture>();
    ofSetLoggerChannel(capture);
    ofLogVerbose("x") << "hidden at the default level";
    ofSetLogLevel(OF_LOG_VERBOSE);
    ofLogVerbose("x") << "shown";
    ofSetLogLevel(OF_LOG_NOTICE);
    ofLog(OF_LOG_WARNING, "plain");
    ofSetLoggerChannel(nullptr);
    EXPECT_EQ(capture->lines, (std::vector<std::string>{"[verbose] x: shown", "[warning] plain"}));
}

}  // namespace
