// The runner under Xvfb: the frame loop's order, frames drawn only when asked for (or every frame with
// VEXLO_DRAW_EVERY_FRAME), its ends (ofExit, Escape, a signal) and the exit status, the app's deletion
// before the toolkit shuts down, and real input from the X server reaching the app and its picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Screenshot.h"
#include "XvfbSession.h"
#include "ofAppRunner.h"
#include "ofEvents.h"
#include "ofGraphics.h"
#include "ofUtils.h"

using vexlo_test::XvfbSession;

namespace {

struct Record {
    std::vector<std::string> calls;
    std::vector<int> keys;
    bool deleted = false;
    std::uint32_t centre = 0xffffffff, corner = 0xffffffff;  // screenshot pixels
};

// An app that logs what the runner calls, plays a script of actions at given frames (counted by its
// updates, one per frame, drawn or not), and ends itself.
class ScriptedApp : public ofBaseApp {
public:
    ScriptedApp(Record& r, int endFrame, int status) : r_(r), endFrame_(endFrame), status_(status) {}
    ~ScriptedApp() override { r_.deleted = true; }

    std::function<void(int)> onFrame;  // called in update with the frame number
    bool exitInSetup = false;
    bool drawEveryFrame = false;  // asks for a draw in every update

    void setup() override {
        r_.calls.push_back("setup");
        ofBackground(30, 30, 30);
        if (exitInSetup) ofExit(status_);
    }
    void update() override {
        r_.calls.push_back("update");
        const int frame = updates_++;
        if (drawEveryFrame) ofRequestDraw();
        if (onFrame) onFrame(frame);
        if (frame == endFrame_) ofExit(status_);
    }
    void draw() override {
        r_.calls.push_back("draw");
        ofBackgroundGradient(ofColor(0, 0, 0, 255), ofColor(10, 10, 10, 255), OF_GRADIENT_CIRCULAR);
    }
    void keyPressed(int key) override {
        r_.keys.push_back(key);
        r_.calls.push_back("key");
    }
    void windowResized(int w, int h) override {
        r_.calls.push_back("resized " + std::to_string(w) + "x" + std::to_string(h) + " " +
                           std::to_string(ofGetWidth()) + "x" + std::to_string(ofGetHeight()));
    }
    void mousePressed(int x, int y, int b) override { r_.calls.push_back(event("pressed", x, y, b)); }
    void mouseDragged(int x, int y, int b) override { r_.calls.push_back(event("dragged", x, y, b)); }
    void mouseReleased(int x, int y, int b) override { r_.calls.push_back(event("released", x, y, b)); }

private:
    static std::string event(const char* what, int x, int y, int b) {
        return std::string(what) + " " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(b);
    }
    Record& r_;
    int endFrame_;
    int status_;
    int updates_ = 0;
};

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(xvfb_.ok()) << xvfb_.error(); }
    void TearDown() override { unsetenv("VEXLO_DRAW_EVERY_FRAME"); }
    int run(ScriptedApp* app) {
        ofSetupOpenGL(1024, 768, OF_WINDOW);
        return ofRunApp(app);
    }
    XvfbSession xvfb_;
};

int countOf(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}

// Per frame (per update), whether it was drawn.
std::vector<bool> drawnFrames(const std::vector<std::string>& calls) {
    std::vector<bool> drawn;
    for (const std::string& c : calls) {
        if (c == "update")
            drawn.push_back(false);
        else if (c == "draw" && !drawn.empty())
            drawn.back() = true;
    }
    return drawn;
}

}  // namespace

TEST_F(RunnerTest, SetupOnceThenUpdateAndDrawPerFrameUntilOfExit) {
    // Asked for by the app in every frame, or by the environment: every frame is drawn, after its update.
    for (bool byEnvironment : {false, true}) {
        if (byEnvironment) setenv("VEXLO_DRAW_EVERY_FRAME", "1", 1);
        Record r;
        const std::uint64_t before = ofGetFrameNum();
        auto* app = new ScriptedApp(r, 4, 3);
        app->drawEveryFrame = !byEnvironment;
        const int status = run(app);
        EXPECT_EQ(status, 3);
        EXPECT_TRUE(r.deleted);
        ASSERT_GE(r.calls.size(), 3u);
        EXPECT_EQ(r.calls[0], "setup");
        EXPECT_EQ(countOf(r.calls, "setup"), 1);
        // Frames 0..4 run whole; the frame that called ofExit is finished, no other begins.
        EXPECT_EQ(countOf(r.calls, "update"), 5);
        EXPECT_EQ(countOf(r.calls, "draw"), 5);
        for (std::size_t i = 1; i + 1 < r.calls.size(); i += 2) {
            EXPECT_EQ(r.calls[i], "update");
            EXPECT_EQ(r.calls[i + 1], "draw");
        }
        EXPECT_EQ(ofGetFrameNum() - before, 5u);
    }
}

// Left alone, the loop goes on updating but draws only its first frames (and any the window system's
// expose asks for). A request made in update, from the main thread or another, is drawn in that frame
// and the next. The frame number counts drawn frames only.
TEST_F(RunnerTest, FramesDrawnOnlyWhenAskedForTwoFramesEach) {
    Record r;
    const std::uint64_t before = ofGetFrameNum();
    std::uint64_t numberAt20 = 0, numberAt40 = 0;
    auto* app = new ScriptedApp(r, 50, 0);
    app->onFrame = [&](int frame) {
        if (frame == 20) {
            numberAt20 = ofGetFrameNum();
            ofRequestDraw();
        }
        if (frame == 30) std::thread([] { ofRequestDraw(); }).join();
        if (frame == 40) numberAt40 = ofGetFrameNum();
    };
    EXPECT_EQ(run(app), 0);
    const std::vector<bool> drawn = drawnFrames(r.calls);
    ASSERT_EQ(drawn.size(), 51u);
    EXPECT_TRUE(drawn[0]);
    EXPECT_TRUE(drawn[1]);
    std::vector<int> drawnFrom15;
    for (int f = 15; f <= 50; ++f)
        if (drawn[static_cast<std::size_t>(f)]) drawnFrom15.push_back(f);
    EXPECT_EQ(drawnFrom15, (std::vector<int>{20, 21, 30, 31}));
    EXPECT_EQ(numberAt40 - numberAt20, 4u);
    EXPECT_EQ(ofGetFrameNum() - before, static_cast<std::uint64_t>(countOf(r.calls, "draw")));
}

TEST_F(RunnerTest, OfExitInSetupRunsNoFrame) {
    Record r;
    auto* app = new ScriptedApp(r, 100, 1);
    app->exitInSetup = true;
    EXPECT_EQ(run(app), 1);
    EXPECT_EQ(r.calls, std::vector<std::string>{"setup"});
    EXPECT_TRUE(r.deleted);
}

TEST_F(RunnerTest, TerminationSignalEndsTheLoopAfterTheFrame) {
    for (int sig : {SIGTERM, SIGINT}) {
        Record r;
        auto* app = new ScriptedApp(r, 1000, 9);
        app->drawEveryFrame = true;
        app->onFrame = [sig](int frame) {
            if (frame == 2) std::raise(sig);
        };
        EXPECT_EQ(run(app), 0) << "signal " << sig;
        EXPECT_EQ(countOf(r.calls, "update"), 3);
        EXPECT_EQ(countOf(r.calls, "draw"), 3);
        EXPECT_TRUE(r.deleted);
    }
}

// The picture the window shows (read from the X server): the circular gradient over the whole window.
TEST_F(RunnerTest, WindowShowsTheDrawnFrame) {
    Record r;
    auto* app = new ScriptedApp(r, 6, 0);
    const std::string display = xvfb_.display();
    app->onFrame = [&r, display](int frame) {
        if (frame != 5) return;
        const vexlo_test::RgbImage img = vexlo_test::screenshot(display, 0, 0, 1024, 768);
        if (img.empty()) return;
        r.centre = img.at(512, 384);
        r.corner = img.at(1023, 767);
    };
    EXPECT_EQ(run(app), 0);
    EXPECT_EQ(r.centre, 0x000000u);
    EXPECT_EQ(r.corner, 0x0a0a0au);
}

// Real key, mouse and window input through the X server: characters as their codes with Shift applied,
// a drag while a button is held, a resize, and Escape, which reaches keyPressed and then ends the loop.
// The loop is idle in between; the frame after each input event is drawn.
TEST_F(RunnerTest, XInputReachesTheAppAndEscapeEnds) {
    Record r;
    auto* app = new ScriptedApp(r, 600, 5);  // ends itself after 10 s should Escape never arrive
    app->onFrame = [](int frame) {
        if (frame == 20)
            (void)!std::system(
                "xdotool mousemove 100 100 key c h shift+c shift+h mousedown 1 mousemove 140 120 "
                "mouseup 1 >/dev/null 2>&1");
        if (frame == 30) (void)!std::system("xdotool search --name vexlo windowsize 800 600 >/dev/null 2>&1");
        if (frame == 40) (void)!std::system("xdotool key Escape >/dev/null 2>&1");
    };
    EXPECT_EQ(run(app), 0);
    EXPECT_EQ(r.keys, (std::vector<int>{99, 104, 67, 72, 27}));
    EXPECT_EQ(countOf(r.calls, "pressed 100,100 0"), 1);
    EXPECT_EQ(countOf(r.calls, "dragged 140,120 0"), 1);
    EXPECT_EQ(countOf(r.calls, "released 140,120 0"), 1);
    EXPECT_EQ(countOf(r.calls, "resized 800x600 800x600"), 1);
    EXPECT_TRUE(r.deleted);
    const std::size_t escape = std::find(r.calls.rbegin(), r.calls.rend(), "key").base() - r.calls.begin() - 1;
    for (std::size_t i = 0; i < escape; ++i) {  // Escape ends the loop: no frame after it
        const std::string& c = r.calls[i];
        if (c != "key" && c.rfind("pressed", 0) != 0 && c.rfind("released", 0) != 0 && c.rfind("resized", 0) != 0)
            continue;
        std::size_t next = i + 1;
        while (next < r.calls.size() && r.calls[next] != "update") ++next;
        EXPECT_TRUE(next + 1 < r.calls.size() && r.calls[next + 1] == "draw") << c << " at " << i;
    }
}
