// The viewer's menus and layout doing what the picture shows, on the real window under a private Xvfb:
// clicks from xdotool, OSC from oscsend and oscsendfile (liblo-tools), the picture read back from the
// X server. Clicks that must land right after a picture changes are sent as soon as a one-pixel read
// shows the change.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Screenshot.h"
#include "ViewerPixels.h"
#include "ViewerSession.h"
#include "child_process.h"

namespace {

using namespace std::chrono_literals;
using vexlo_test::isWhite;
using vexlo_test::kFillGrey;
using vexlo_test::kGreen;
using vexlo_test::kHeaderBand;
using vexlo_test::kLabelGrey;
using vexlo_test::near;
using vexlo_test::RgbImage;
using vexlo_test::ViewerSession;

// A panel's open menu lies 200 px right of the panel's top; its header band at y + 1 to y + 18.
bool menuShownAt(const RgbImage& img, int y) { return near(img.at(300, y + 10), kHeaderBand, 8); }

class MenuInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The session has put the pointer in the window: keys go to the window under it.
        viewer = std::make_unique<ViewerSession>(VEXLO_BINARY);
        ASSERT_TRUE(viewer->ok()) << viewer->problem();
        // One xdotool for all input, reading commands as they come: a new one would take tens of
        // milliseconds to start, longer than a frame. One client also keeps moves, clicks and keys in order.
        input = popen(("DISPLAY=" + viewer->display() + " exec xdotool -").c_str(), "w");
        ASSERT_NE(input, nullptr);
    }

    void TearDown() override {
        if (input) pclose(input);  // xdotool ends at the end of its input
        viewer.reset();            // SIGTERM, expecting status 0, if it still runs
    }

    void xdo(const std::string& command) {
        std::fputs((command + "\n").c_str(), input);
        std::fflush(input);
    }
    // A click without xdotool's pause after it: the pointer moves, then the button goes down and up.
    void click(int x, int y) {
        xdo("mousemove " + std::to_string(x) + " " + std::to_string(y));
        xdo("mousedown 1");
        xdo("mouseup 1");
    }

    void send(const std::vector<std::string>& message) { ASSERT_EQ(ViewerSession::send(message), 0); }

    // Reads the region every millisecond; the predicate sees it with its own origin at (0, 0).
    bool waitFor(const std::function<bool(const RgbImage&)>& pred, int x = 0, int y = 0, int w = 1024, int h = 768) {
        return viewer->waitFor(pred, {x, y, w, h}, 1ms);
    }

    // Reads one pixel until the predicate holds, as fast as the X server answers.
    bool waitForPixel(int x, int y, const std::function<bool(std::uint32_t)>& pred) {
        return waitFor([&](const RgbImage& img) { return pred(img.at(0, 0)); }, x, y, 1, 1);
    }

    std::unique_ptr<ViewerSession> viewer;
    FILE* input = nullptr;  // xdotool's standard input
};

// With /a to /h one value each, every panel is 96 px high. /b's menu, drawn after /a's, covers /a's
// lower entries: /b's "Bar Chart" box lies over /a's "Split Multiple Input" box.
TEST_F(MenuInputTest, ClickGoesToTheMenuOnTopNotToTheOneBeneath) {
    for (char k = 'a'; k <= 'h'; ++k) send({std::string("/") + k + "/x", "f", "1.0"});
    ASSERT_TRUE(waitFor([](const RgbImage& img) {
        for (int row = 0; row < 8; ++row)
            if (!near(img.at(991, 96 * row + 8), kLabelGrey)) return false;
        return true;
    }));
    click(5, 25);
    ASSERT_TRUE(waitFor([](const RgbImage& img) { return menuShownAt(img, 0); }));
    click(5, 96 + 25);
    ASSERT_TRUE(waitFor([](const RgbImage& img) { return menuShownAt(img, 96); }));

    click(209, 144);
    EXPECT_TRUE(waitFor([](const RgbImage& img) { return near(img.at(209, 144), kFillGrey); }))
        << "/b's Bar Chart was not switched on";
    // /a still shows its sub-graph: its covered split toggle was left alone.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(near(viewer->shot().at(991, 8), kLabelGrey)) << "/a dropped its sub-graphs";
}

// A new panel's menu has never been drawn; where it would lie after construction, at (10, 10), a click
// in the first frames of the panel changes nothing.
TEST_F(MenuInputTest, MenuNeverDrawnTakesNoClick) {
    ASSERT_TRUE(waitForPixel(363, 8, [](std::uint32_t p) { return near(p, kGreen); }));  // the notice
    send({"/accel/xyz", "fff", "0.1", "-0.4", "0.9"});
    ASSERT_TRUE(waitForPixel(363, 8, [](std::uint32_t p) { return !near(p, kGreen); }));  // the panel's first frame
    click(110, 172);  // where "History Size" would be at 2050 in that menu

    click(5, 25);
    ASSERT_TRUE(waitFor([](const RgbImage& img) { return menuShownAt(img, 0); }));
    // The slider (200, 153, 200, 18) fills to its value: 13 px for 256, half of it for 2050.
    EXPECT_FALSE(near(viewer->shot().at(250, 154), kFillGrey)) << "History Size was changed";
}

// A click that arrives once the picture no longer shows a control goes nowhere: neither right after the
// menu closed nor right after h hid the route-key toggle.
TEST_F(MenuInputTest, ControlGoneFromThePictureTakesNoClick) {
    send({"/accel/x", "f", "0.5"});
    ASSERT_TRUE(waitFor([](const RgbImage& img) { return near(img.at(959, 8), kLabelGrey); }));
    click(5, 25);
    ASSERT_TRUE(waitFor([](const RgbImage& img) { return menuShownAt(img, 0); }));
    const auto toggleShown = [](const RgbImage& img) {  // the route key's white text in its toggle
        for (int x = 20; x < 80; ++x)
            for (int y = 0; y < img.height; ++y)
                if (isWhite(img.at(x, y))) return true;
        return false;
    };

    for (int attempt = 0; attempt < 6; ++attempt) {
        SCOPED_TRACE(attempt);
        click(5, 25);  // closes the menu
        ASSERT_TRUE(waitForPixel(300, 10, [](std::uint32_t p) { return !near(p, kHeaderBand, 8); }));
        click(209, 48);  // where "Bar Chart" was
        click(5, 25);
        ASSERT_TRUE(waitFor([](const RgbImage& img) { return menuShownAt(img, 0); }));
        // The picture that shows the menu again shows the type read in that frame.
        EXPECT_FALSE(near(viewer->shot().at(209, 48), kFillGrey)) << "Bar Chart was switched on";
        EXPECT_TRUE(near(viewer->shot().at(209, 86), kFillGrey)) << "Line Graph History was switched off";
        if (HasFailure()) return;
    }
    click(5, 25);
    ASSERT_TRUE(waitForPixel(300, 10, [](std::uint32_t p) { return !near(p, kHeaderBand, 8); }));

    for (int attempt = 0; attempt < 6; ++attempt) {
        SCOPED_TRACE(attempt);
        xdo("key h");
        ASSERT_TRUE(waitFor([&](const RgbImage& img) { return !toggleShown(img); }, 0, 20, 200, 18));
        click(5, 25);  // where the route-key toggle was
        xdo("key h");
        ASSERT_TRUE(waitFor([&](const RgbImage& img) { return toggleShown(img); }, 0, 20, 200, 18));
        EXPECT_FALSE(menuShownAt(viewer->shot(), 0)) << "the hidden route-key toggle was switched on";
        if (HasFailure()) return;
    }
}

// /a/x and /b/x stream at 2,000 messages/s; after c both come back in one frame, and each gets its half.
TEST_F(MenuInputTest, KeyCWhileDataStreamsStacksThePanelsAgain) {
    char path[] = "/tmp/vexlo-stream-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    FILE* file = fdopen(fd, "w");
    ASSERT_NE(file, nullptr);
    const unsigned base = 0xeede7fcbu;  // any time: oscsendfile keeps the spacing of the time tags
    for (int i = 0; i < 12000; ++i) {   // 6 s, one message every 0.5 ms
        const double t = i * 0.0005;
        const unsigned fraction = static_cast<unsigned>((t - static_cast<int>(t)) * 4294967296.0);
        std::fprintf(file, "%08x.%08x %s f 1.0\n", base + static_cast<unsigned>(t), fraction, i % 2 ? "/b/x" : "/a/x");
    }
    std::fclose(file);
    struct Remove {
        const char* path;
        ~Remove() { unlink(path); }
    } cleanup{path};
    ChildProcess sender({"oscsendfile", "127.0.0.1", "8338", path});
    const auto halves = [](const RgbImage& img) {
        return near(img.at(991, 8), kLabelGrey) && near(img.at(991, 392), kLabelGrey) &&
               near(img.at(300, 300), kGreen) && near(img.at(300, 700), kGreen);
    };
    ASSERT_TRUE(waitFor(halves));
    ASSERT_TRUE(sender.running());
    xdo("key c");
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(sender.running()) << "the stream ended too soon to show anything";
    EXPECT_EQ(sender.wait(20s), std::optional<int>(0));
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(halves(viewer->shot())) << "a panel lost its place";
}

}  // namespace
