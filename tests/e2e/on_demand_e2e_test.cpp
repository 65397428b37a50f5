// Frames drawn on demand, on the whole viewer under a private Xvfb: while the viewer is otherwise idle
// (it draws nothing), a message, a key, a click, a resize and an expose each still reach the picture; and
// the pictures after the same messages, clicks, keys and resizes are the same, pixel for pixel, as with
// a draw in every frame (VEXLO_DRAW_EVERY_FRAME=1). OSC from oscsend, input from xdotool.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Screenshot.h"
#include "ViewerPixels.h"
#include "ViewerSession.h"
#include "child_process.h"
// After gtest: Xlib defines None, Bool and Status as macros.
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;
using vexlo_test::isWhite;
using vexlo_test::kGreen;
using vexlo_test::kHeaderBand;
using vexlo_test::kLabelGrey;
using vexlo_test::near;
using vexlo_test::noticeShown;
using vexlo_test::RgbImage;
using vexlo_test::ViewerSession;
using vexlo_test::whitePixels;

// Long enough for the viewer to have drawn its last owed frames many times over: it is idle after it.
constexpr auto kIdle = 700ms;

// Covers part of the screen with a white window of another client, then takes it away: the part of the
// viewer's window it covered must be drawn again (the X server asks with an expose).
class CoveringWindow {
public:
    CoveringWindow(const std::string& display, int x, int y, int w, int h) : display_(XOpenDisplay(display.c_str())) {
        if (!display_) return;
        const int screen = DefaultScreen(display_);
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = WhitePixel(display_, screen);
        window_ = XCreateWindow(display_, RootWindow(display_, screen), x, y, static_cast<unsigned>(w),
                                static_cast<unsigned>(h), 0, CopyFromParent, InputOutput, CopyFromParent,
                                CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(display_, window_);
        XSync(display_, False);
    }
    ~CoveringWindow() {
        if (!display_) return;
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
    bool ok() const { return display_ != nullptr; }

private:
    Display* display_;
    Window window_ = 0;
};

TEST(OnDemandViewer, MessageKeyClickResizeAndExposeReachThePictureWhileIdle) {
    ViewerSession viewer(VEXLO_BINARY);
    ASSERT_TRUE(viewer.ok()) << viewer.problem();
    ASSERT_TRUE(viewer.waitFor(noticeShown));
    std::this_thread::sleep_for(kIdle);

    ASSERT_EQ(ViewerSession::send({"/accel/x", "f", "0.5"}), 0);
    EXPECT_TRUE(viewer.waitFor([](const RgbImage& img) {
        return near(img.at(959, 8), kLabelGrey) && near(img.at(1, 700), kGreen) && !noticeShown(img);
    })) << "a message";
    std::this_thread::sleep_for(kIdle);

    ASSERT_EQ(viewer.xdo({"key", "h"}), 0);
    EXPECT_TRUE(viewer.waitFor([](const RgbImage& img) { return whitePixels(img, 0, 0, 200, 38) == 0; }))
        << "the key h";
    std::this_thread::sleep_for(kIdle);
    ASSERT_EQ(viewer.xdo({"key", "h"}), 0);
    EXPECT_TRUE(viewer.waitFor([](const RgbImage& img) { return whitePixels(img, 0, 20, 200, 38) > 0; }))
        << "the key h again";
    std::this_thread::sleep_for(kIdle);

    ASSERT_EQ(viewer.click(5, 25), 0);  // the route-key toggle opens the menu
    EXPECT_TRUE(viewer.waitFor([](const RgbImage& img) { return near(img.at(300, 10), kHeaderBand, 8); })) << "a click";
    std::this_thread::sleep_for(kIdle);

    {
        CoveringWindow cover(viewer.display(), 400, 300, 200, 200);
        ASSERT_TRUE(cover.ok());
        ASSERT_TRUE(viewer.waitFor([](const RgbImage& img) { return isWhite(img.at(500, 400)); }));
        std::this_thread::sleep_for(kIdle);
    }
    EXPECT_TRUE(viewer.waitFor([](const RgbImage& img) { return whitePixels(img, 400, 300, 600, 500) == 0; }))
        << "an expose";
    std::this_thread::sleep_for(kIdle);

    ASSERT_EQ(viewer.xdo({"windowsize", "--sync", viewer.window(), "800", "600"}), 0);
    EXPECT_TRUE(viewer.waitFor([](const RgbImage& img) {
        return near(img.at(735, 8), kLabelGrey) && near(img.at(1, 550), kGreen) && !near(img.at(1, 250), kGreen);
    })) << "a resize";
}

// The script of one run: the settled picture after each step.
std::vector<RgbImage> playScript(ViewerSession& viewer) {
    std::vector<RgbImage> pictures;
    auto step = [&](bool ok) {
        EXPECT_TRUE(ok);
        pictures.push_back(viewer.settled());
    };
    step(true);  // the waiting notice
    step(ViewerSession::send({"/a/x", "f", "0.5"}) == 0 && ViewerSession::send({"/a/y", "ff", "0.25", "-0.5"}) == 0 &&
         ViewerSession::send({"/b", "i", "3"}) == 0);
    step(viewer.click(5, 25) == 0);    // /a's menu opens
    step(viewer.click(205, 44) == 0);  // Bar Chart: /a's graph is replaced by an empty bar chart
    step(ViewerSession::send({"/a/x", "ff", "0.75", "0.5"}) == 0);
    // A drag along /a's History Size slider, with a pause at every point.
    step(viewer.xdo({"mousemove", "--sync", "250", "162", "mousedown", "1", "mousemove", "--sync", "280", "162",
                     "mousemove", "--sync", "320", "162", "mouseup", "1"}) == 0);
    step(viewer.xdo({"key", "h"}) == 0);
    step(viewer.xdo({"key", "h"}) == 0);
    step(viewer.xdo({"windowsize", "--sync", viewer.window(), "800", "600"}) == 0);
    step(viewer.xdo({"windowsize", "--sync", viewer.window(), "1024", "700"}) == 0);
    step(viewer.click(5, 25) == 0);                                            // /a's menu closes
    step(viewer.xdo({"mousemove", "--sync", "600", "650", "key", "c"}) == 0);  // every panel deleted
    step(ViewerSession::send({"/c/x", "fff", "1", "2", "3"}) == 0);
    return pictures;
}

TEST(OnDemandViewer, PicturesAreThoseOfDrawingEveryFrame) {
    std::vector<RgbImage> everyFrame, onDemand;
    {
        ViewerSession viewer(VEXLO_BINARY, {"VEXLO_DRAW_EVERY_FRAME=1"});
        ASSERT_TRUE(viewer.ok()) << viewer.problem();
        ASSERT_TRUE(viewer.waitFor(noticeShown));
        everyFrame = playScript(viewer);
    }
    {
        ViewerSession viewer(VEXLO_BINARY);
        ASSERT_TRUE(viewer.ok()) << viewer.problem();
        ASSERT_TRUE(viewer.waitFor(noticeShown));
        onDemand = playScript(viewer);
    }
    ASSERT_EQ(everyFrame.size(), onDemand.size());
    for (std::size_t i = 0; i < everyFrame.size(); ++i) {
        const RgbImage& a = everyFrame[i];
        const RgbImage& b = onDemand[i];
        ASSERT_FALSE(a.empty());
        ASSERT_EQ(a.rgb.size(), b.rgb.size()) << "step " << i;
        int differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.at(x, y) != b.at(x, y) && differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
        EXPECT_EQ(differing, 0) << "step " << i << ": first at (" << firstX << ", " << firstY << ")";
    }
    // The script's pictures differ from one another: each step changed what the viewer shows.
    for (std::size_t i = 1; i < onDemand.size(); ++i)
        EXPECT_TRUE(onDemand[i].rgb != onDemand[i - 1].rgb) << "step " << i << " changed nothing";
}

}  // namespace
