// The application's drain on a real receiver: datagrams built by hand, sent over 127.0.0.1 to a free
// port, taken by ofApp::update() into the panels' graphs.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HistoryGraph.h"
#include "ofApp.h"
#include "ofRecordingRenderer.h"
#include "osc_encoder.h"

namespace {

using namespace std::chrono_literals;

// Collects log lines so that the receiver's error lines can be checked.
struct LogCapture : ofBaseLoggerChannel {
    std::vector<std::string> lines;
    // Guards lines: log can run on the receiver's thread while a test reads, so the tests take the
    // same lock before looking at lines.
    std::mutex mutex;
    void log(ofLogLevel level, const std::string& module, const std::string& message) override {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(ofFormatLogLine(level, module, message));
    }
};

// Gives each test its own application on its own free port, so panels, histories and log lines
// never carry over from one test to the next.
class DrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The renderer and the log channel go in before the application exists and come out only
        // after TearDown has destroyed it, so the receiver's thread has the capturing channel for
        // its whole life.
        ofSetCurrentRenderer(rec);
        ofSetLoggerChannel(log);
        port = freeUdpPort();
        // A fatal failure here skips the test body but not TearDown, where resetting the still
        // empty app does nothing.
        ASSERT_GT(port, 0);
        app = std::make_unique<ofApp>(port);
        app->setup();
    }
    void TearDown() override {
        app.reset();
        ofSetLoggerChannel(nullptr);
        ofSetCurrentRenderer(nullptr);
    }

    // Sends one datagram and runs one update once the receiver has queued what it parsed from it.
    // Returns what the update wrote to standard output.
    std::string sendAndUpdate(const std::vector<std::uint8_t>& datagram) {
        EXPECT_TRUE(sendDatagram(port, datagram));
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        // A timeout is not reported here: update then finds an empty queue, and the caller's check
        // of the history fails instead.
        while (!app->receiver.hasWaitingMessages() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        // Capturing starts only now, so the returned text holds what the drain printed and nothing
        // from setup or the wait.
        testing::internal::CaptureStdout();
        app->update();
        return testing::internal::GetCapturedStdout();
    }

    // The history of a sub-graph, newest first, cut to its first n values.
    std::vector<double> front(const std::string& key, const std::string& subGraph, std::size_t n) {
        auto it = app->visualization.getPanels().find(key);
        if (it == app->visualization.getPanels().end()) return {};
        // The cast gives null both for a panel without a graph and for a graph of another type.
        // Each failed lookup returns an empty list, so the caller sees a mismatch rather than a
        // crash.
        auto* graph = dynamic_cast<const HistoryGraph*>(it->second->getGraph());
        if (!graph) return {};
        auto sub = graph->subGraphs.find(subGraph);
        if (sub == graph->subGraphs.end()) return {};
        std::vector<double> out;
        for (double v : sub->second.samples) {
            if (out.size() == n) break;
            out.push_back(v);
        }
        return out;
    }

    std::shared_ptr<ofRecordingRenderer> rec = std::make_shared<ofRecordingRenderer>();
    std::shared_ptr<LogCapture> log = std::make_shared<LogCapture>();
    int port = 0;
    std::unique_ptr<ofApp> app;
};

// 2 to the power 40, which does not fit in 32 bits, so the test would notice an 'h' argument read
// as an int32.
constexpr double k2p40 = 1099511627776.0;

TEST_F(DrainTest, NumbersOfTheFourTypesBecomeDoublesAndNothingIsWritten) {
    const auto out = sendAndUpdate(OscEncoder("/m/x").f(0.5f).i(-3).h(1LL << 40).d(0.25).bytes());
    // Within one message the first argument stands frontmost. All four values are exact in binary,
    // so plain equality is enough.
    EXPECT_EQ(front("/m", "/m/x", 4), (std::vector<double>{0.5, -3, k2p40, 0.25}));
    EXPECT_EQ(out, "");
}

TEST_F(DrainTest, OtherTypesCountAsZeroWithOneLineEach) {
    struct Case {
        const char* name;
        std::string key;
        OscEncoder message;
        std::vector<double> values;
        // One line per argument that is not a number. Its zero keeps the place, so 7, "seven", 2.5
        // gives 7, 0, 2.5.
        int unknownLines;
    };
    const Case cases[] = {
        {"string", "/s", OscEncoder("/s/x").i(7).s("seven").f(2.5f), {7, 0, 2.5}, 1},
        {"true_false_infinitum", "/t", OscEncoder("/t/x").tag('T').tag('F').tag('I'), {0, 0, 0}, 3},
    };
    for (const auto& c : cases) {
        const std::string out = sendAndUpdate(c.message.bytes());
        // Each case has its own route key, as the application lives on through the loop and a
        // shared history would mix the cases.
        EXPECT_EQ(front(c.key, c.key + "/x", c.values.size()), c.values) << c.name;
        std::string expected;
        for (int k = 0; k < c.unknownLines; ++k) expected += "Unknown datatype\n";
        EXPECT_EQ(out, expected) << c.name;
    }
}

TEST_F(DrainTest, NilIsLeftOutWithTheReceiversErrorLine) {
    const auto out = sendAndUpdate(OscEncoder("/n/x").f(1.5f).tag('N').f(2.5f).bytes());
    // The nil never becomes an argument, so 2.5 directly follows 1.5; the last 0 is the history's
    // initial fill.
    EXPECT_EQ(front("/n", "/n/x", 3), (std::vector<double>{1.5, 2.5, 0}));
    EXPECT_EQ(out, "");
    std::lock_guard<std::mutex> lock(log->mutex);
    EXPECT_EQ(log->lines, std::vector<std::string>{
                              "[ error ] ofxOscReceiver: ProcessMessage: argument in message /n/x is not an int, "
                              "float, or string"});
}

TEST_F(DrainTest, ArrayElementsArriveAsOrdinaryArguments) {
    const auto out = sendAndUpdate(OscEncoder("/r/x").tag('[').f(1.0f).f(2.0f).tag(']').bytes());
    EXPECT_EQ(front("/r", "/r/x", 3), (std::vector<double>{1, 2, 0}));
    EXPECT_EQ(out, "");
    std::lock_guard<std::mutex> lock(log->mutex);
    EXPECT_EQ(log->lines.size(), 2u);  // one for '[', one for ']'
}

TEST_F(DrainTest, Int64IsConvertedToTheNearestDouble) {
    sendAndUpdate(OscEncoder("/h/x").h((1LL << 53) + 1).bytes());
    // 2^53 + 1 lies halfway between two doubles, and the tie goes to the even one, 2^53 =
    // 9007199254740992.
    EXPECT_EQ(front("/h", "/h/x", 1), std::vector<double>{9007199254740992.0});
}

TEST_F(DrainTest, MessageWithoutArgumentsStillReachesTheVisualization) {
    sendAndUpdate(OscEncoder("/e/x").bytes());
    ASSERT_EQ(app->visualization.getPanels().count("/e"), 1u);
    // Three zeros rather than an empty list show that the sub-graph exists and holds only its
    // fill.
    EXPECT_EQ(front("/e", "/e/x", 3), (std::vector<double>{0, 0, 0}));
}

TEST_F(DrainTest, BundleOfThreeIsRoutedInOrderThenCounted) {
    sendAndUpdate(OscEncoder::bundle(
        {OscEncoder("/b/x").f(1).bytes(), OscEncoder("/b/x").f(2).bytes(), OscEncoder("/b/y").f(3).bytes()}));
    EXPECT_EQ(front("/b", "/b/x", 2), (std::vector<double>{2, 1}));  // newest first
    EXPECT_EQ(front("/b", "/b/y", 1), std::vector<double>{3});
    // The single update pass after the drain counted both sub-graphs and laid the panel out.
    EXPECT_EQ(app->visualization.getNumGraphs(), 2u);
    // A lone panel gets the whole area that setup passed in.
    EXPECT_EQ(app->visualization.getPanels().at("/b")->getSharedState().area, ofRectangle(0, 0, 1024, 768));
}

TEST_F(DrainTest, KeysCAndH) {
    sendAndUpdate(OscEncoder("/k/x").f(1).bytes());
    app->keyPressed('h');
    EXPECT_TRUE(app->hideGui);
    EXPECT_TRUE(app->visualization.isGuiHidden());
    for (int key : {int('C'), int('H'), 27, int('x')}) app->keyPressed(key);  // none of these does anything
    EXPECT_TRUE(app->hideGui);
    EXPECT_EQ(app->visualization.getPanels().size(), 1u);
    // Clearing removes the panels but leaves the hidden state alone, which is why 'h' was pressed
    // first.
    app->keyPressed('c');
    EXPECT_TRUE(app->visualization.getPanels().empty());
    EXPECT_TRUE(app->hideGui);
    app->keyPressed('h');
    EXPECT_FALSE(app->visualization.isGuiHidden());
}

TEST_F(DrainTest, ResizeReachesTheVisualization) {
    app->windowResized(800, 600);
    EXPECT_EQ(app->visualization.getArea(), ofRectangle(0, 0, 800, 600));
}

TEST_F(DrainTest, DrawPaintsTheGradientThenTheNotice) {
    // Drops what setup recorded, so the gradient can be checked as the first drawing call.
    rec->clearCalls();
    app->draw();
    const auto draws = rec->drawCalls();
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws.front().kind, ofRecordedCall::BACKGROUND_GRADIENT);
    EXPECT_EQ(draws.front().color, ofColor(0, 0, 0, 255));
    EXPECT_EQ(draws.front().color2, ofColor(10, 10, 10, 255));
    EXPECT_EQ(draws.front().args, std::vector<float>{1});
    EXPECT_EQ(draws.back().text, "Waiting for OSC messages on port 8338");
    // This is the colour set once in setup; painting the gradient each frame leaves it unchanged.
    EXPECT_EQ(ofGetStyle().bgColor, ofColor(30, 30, 30, 255));
}

}  // namespace
