// The whole viewer under a private Xvfb: OSC from oscsend (liblo-tools), keys and clicks from xdotool,
// the picture read back from the X server and checked where the layout puts things.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Screenshot.h"
#include "ViewerPixels.h"
#include "ViewerSession.h"
#include "XvfbSession.h"
#include "child_process.h"
#include "osc_encoder.h"

namespace {

using namespace std::chrono_literals;
using vexlo_test::kGreen;
using vexlo_test::kLabelGrey;
using vexlo_test::near;
using vexlo_test::noticeShown;
using vexlo_test::RgbImage;
using vexlo_test::ViewerSession;
using vexlo_test::whitePixels;

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        viewer = std::make_unique<ViewerSession>(VEXLO_BINARY);
        ASSERT_TRUE(viewer->ok()) << viewer->problem();
    }
    void TearDown() override { viewer.reset(); }  // SIGTERM, expecting status 0, if it still runs

    void send(const std::vector<std::string>& message) { ASSERT_EQ(ViewerSession::send(message), 0); }

    // A message of n float arguments, all equal to v.
    void sendFloats(const std::string& address, int n, const std::string& v) {
        std::vector<std::string> m{address, std::string(static_cast<std::size_t>(n), 'f')};
        for (int i = 0; i < n; ++i) m.push_back(v);
        send(m);
    }

    // The screen from its top left corner, read every 30 ms.
    bool waitFor(const std::function<bool(const RgbImage&)>& pred, int w = 1024, int h = 768) {
        return viewer->waitFor(pred, {0, 0, w, h}, 30ms);
    }

    void click(int x, int y) { ASSERT_EQ(viewer->click(x, y), 0); }

    std::unique_ptr<ViewerSession> viewer;
};

TEST_F(ViewerTest, WaitingNoticeThenAPanelFillingTheWindow) {
    EXPECT_TRUE(waitFor([&](const RgbImage& img) { return noticeShown(img); }));
    send({"/accel/x", "f", "0.5"});
    // The name label ends at the top right; the newest value stands at the left edge, half way up.
    EXPECT_TRUE(waitFor([&](const RgbImage& img) {
        return near(img.at(959, 8), kLabelGrey) && near(img.at(1, 700), kGreen) && !near(img.at(1, 300), kGreen) &&
               !noticeShown(img);
    }));
}

TEST_F(ViewerTest, TwoRouteKeysStackedBySubGraphCount) {
    sendFloats("/a/x", 100, "1.0");
    sendFloats("/b/x", 100, "1.0");
    sendFloats("/b/y", 100, "1.0");
    // /a gets one third of the height, /b two thirds; each row is full height at the left.
    EXPECT_TRUE(waitFor([&](const RgbImage& img) {
        return near(img.at(300, 128), kGreen) && near(img.at(300, 384), kGreen) && near(img.at(300, 640), kGreen) &&
               near(img.at(991, 8), kLabelGrey) && near(img.at(991, 264), kLabelGrey) &&
               near(img.at(991, 520), kLabelGrey);
    }));
}

TEST_F(ViewerTest, BarChartChosenFromTheMenu) {
    send({"/accel/x", "f", "0.5"});
    ASSERT_TRUE(waitFor([&](const RgbImage& img) { return near(img.at(1, 700), kGreen); }));
    click(5, 25);                        // the route-key toggle's check box opens the menu to its right
    std::this_thread::sleep_for(200ms);  // the next frame reads the toggle and shows the menu
    click(205, 44);                      // the check box of "Bar Chart", the menu's second entry
    std::this_thread::sleep_for(200ms);  // the next frame replaces the graph with an empty bar chart
    send({"/accel/x", "f", "0.5"});
    // One bar 960 px wide from x 32, from the bottom up to the middle.
    EXPECT_TRUE(waitFor([&](const RgbImage& img) {
        return near(img.at(512, 600), kGreen) && near(img.at(40, 400), kGreen) && !near(img.at(16, 600), kGreen) &&
               !near(img.at(512, 300), kGreen);
    }));
}

TEST_F(ViewerTest, KeyHHidesEveryMenuToggleAndCBringsTheNoticeBack) {
    send({"/accel/x", "f", "0.5"});
    ASSERT_TRUE(waitFor([&](const RgbImage& img) { return whitePixels(img, 0, 20, 200, 38) > 0; }));
    ASSERT_EQ(viewer->xdo({"key", "h"}), 0);
    EXPECT_TRUE(waitFor([&](const RgbImage& img) { return whitePixels(img, 0, 0, 200, 38) == 0; }));
    ASSERT_EQ(viewer->xdo({"key", "h"}), 0);
    EXPECT_TRUE(waitFor([&](const RgbImage& img) { return whitePixels(img, 0, 20, 200, 38) > 0; }));
    ASSERT_EQ(viewer->xdo({"key", "c"}), 0);
    EXPECT_TRUE(waitFor([&](const RgbImage& img) { return noticeShown(img) && !near(img.at(1, 700), kGreen); }));
}

TEST_F(ViewerTest, ResizeRestacksThePanels) {
    send({"/accel/x", "f", "0.5"});
    ASSERT_TRUE(waitFor([&](const RgbImage& img) { return near(img.at(959, 8), kLabelGrey); }));
    ASSERT_EQ(viewer->xdo({"windowsize", "--sync", viewer->window(), "800", "600"}), 0);
    // The name label now ends at x 800, and the curve's baseline lies at y 600.
    EXPECT_TRUE(waitFor(
        [&](const RgbImage& img) {
            return near(img.at(735, 8), kLabelGrey) && near(img.at(1, 550), kGreen) && !near(img.at(1, 250), kGreen);
        },
        800, 600));
}

TEST_F(ViewerTest, EscapeEndsWithStatusZero) {
    ASSERT_TRUE(waitFor([&](const RgbImage& img) { return noticeShown(img); }));
    ASSERT_EQ(viewer->xdo({"key", "Escape"}), 0);
    EXPECT_EQ(viewer->process().wait(10s), std::optional<int>(0));
}

// oscsendfile (liblo-tools) sends the lines of a file whose messages share a time as one bundle; a burst
// of many route keys goes as bundles of 1,000 messages, each well within one datagram.
void sendFileOfMessages(const std::vector<std::string>& lines) {
    char path[] = "/tmp/vexlo-e2e-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    for (std::size_t first = 0; first < lines.size(); first += 1000) {
        {
            std::ofstream out(path, std::ios::trunc);
            for (std::size_t i = first; i < std::min(lines.size(), first + 1000); ++i) out << lines[i] << "\n";
        }
        EXPECT_EQ(runCommand({"oscsendfile", "127.0.0.1", "8338", path}), 0);
    }
    unlink(path);
}

// Creating panels used to cost time in the number of panels there were, so that a burst of new keys
// froze the viewer for minutes and Escape waited for it.
TEST_F(ViewerTest, BurstOfTwentyThousandRouteKeysThenEscapeEndsAtOnce) {
    ASSERT_TRUE(waitFor([&](const RgbImage& img) { return noticeShown(img); }));
    std::vector<std::string> lines;
    for (int k = 0; k < 20000; ++k) lines.push_back("/key" + std::to_string(k) + "/x f 0.5");
    sendFileOfMessages(lines);
    // The first panels have been counted: the notice has gone.
    EXPECT_TRUE(waitFor([&](const RgbImage& img) { return !noticeShown(img); }));
    ASSERT_EQ(viewer->xdo({"key", "Escape"}), 0);
    EXPECT_EQ(viewer->process().wait(5s), std::optional<int>(0)) << viewer->process().errors();
}

// Floods 127.0.0.1:8338 from a thread with bundles of 2,000 small messages, far more than a viewer
// drains, until stop() or `limit` has passed. No real sender we have sends this fast.
class Flood {
public:
    explicit Flood(std::chrono::seconds limit) {
        thread_ = std::thread([this, limit] {
            OscBytes bundle;
            bundle.bundleHeader();
            for (int i = 0; i < 2000; ++i) bundle.element(OscBytes().str("/flood/x").str(",i").i32(i));
            const auto until = std::chrono::steady_clock::now() + limit;
            while (!stop_.load() && std::chrono::steady_clock::now() < until) sendDatagram(8338, bundle.get());
        });
    }
    ~Flood() { stop(); }
    void stop() {
        stop_.store(true);
        if (thread_.joinable()) thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Under a flood the queue never runs empty, so a drain that waits for it to do so never ends: Escape and
// SIGTERM used to wait for the end of the flood. Now each ends the viewer within about a second.
TEST_F(ViewerTest, UnderAFloodSigtermEndsTheViewerAtOnce) {
    ASSERT_TRUE(waitFor([&](const RgbImage& img) { return noticeShown(img); }));
    Flood flood(20s);
    std::this_thread::sleep_for(2s);
    viewer->process().signal(SIGTERM);
    EXPECT_EQ(viewer->process().wait(3s), std::optional<int>(0));
}

TEST_F(ViewerTest, UnderAFloodEscapeEndsTheViewerAtOnce) {
    ASSERT_TRUE(waitFor([&](const RgbImage& img) { return noticeShown(img); }));
    Flood flood(20s);
    std::this_thread::sleep_for(2s);
    ASSERT_EQ(viewer->xdo({"key", "Escape"}), 0);
    EXPECT_EQ(viewer->process().wait(3s), std::optional<int>(0));
}

// The viewer's output into a pipe whose reader goes away (as `vexlo 2>&1 | head -n 1`): the writes that
// follow, of "Unknown datatype" and of the lines about malformed datagrams, used to end it by SIGPIPE.
TEST(ViewerClosedPipe, OutputIntoAClosedPipeIsDroppedAndTheViewerGoesOn) {
    vexlo_test::XvfbSession xvfb{1024, 768, false};
    ASSERT_TRUE(xvfb.ok()) << xvfb.error();
    ChildProcess viewer({VEXLO_BINARY}, {"DISPLAY=" + xvfb.display()}, true);
    ASSERT_TRUE(viewer.started());
    ASSERT_EQ(runCommand({"xdotool", "search", "--sync", "--name", "^vexlo$"}, {"DISPLAY=" + xvfb.display()}), 0);

    // 30 messages of 20 string arguments (oscsendfile reads short lines only) make 600 lines "Unknown
    // datatype", past the output's buffer, so the reader sees them.
    std::string line = "/text/x " + std::string(20, 's');
    for (int i = 0; i < 20; ++i) line += " word";
    const std::vector<std::string> strings(30, line);
    sendFileOfMessages(strings);
    pollfd readable{viewer.outputPipe(), POLLIN, 0};
    ASSERT_EQ(poll(&readable, 1, 20000), 1);
    char first[64] = {};
    ASSERT_GT(read(viewer.outputPipe(), first, sizeof first - 1), 0);
    EXPECT_EQ(std::string(first).rfind("Unknown datatype\n", 0), 0u) << first;
    viewer.closeOutputPipe();

    for (int i = 0; i < 5; ++i) sendFileOfMessages(strings);
    // Malformed datagrams, which no real sender writes: a blob past the end, a size not a multiple of four.
    for (int i = 0; i < 20; ++i) {
        OscBytes bad;
        bad.str("/bad").str(",b").i32(4096).i32(0);
        EXPECT_TRUE(sendDatagram(8338, bad.get()));
        EXPECT_TRUE(sendDatagram(8338, {'/', 'x', 0}));
    }
    sendFileOfMessages(strings);
    ASSERT_EQ(runCommand({"oscsend", "127.0.0.1", "8338", "/accel/x", "f", "0.5"}), 0);
    // Still alive, and the later message is plotted: /accel takes the upper half of the window, /text the
    // lower, and the curve of 0.5 fills the lower half of /accel at the left edge.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    bool plotted = false;
    while (!plotted && viewer.running() && std::chrono::steady_clock::now() < deadline) {
        const RgbImage img = vexlo_test::screenshot(xvfb.display(), 0, 0, 1024, 768);
        plotted = !img.empty() && near(img.at(1, 350), kGreen) && !near(img.at(1, 150), kGreen);
        std::this_thread::sleep_for(30ms);
    }
    EXPECT_TRUE(plotted);
    ASSERT_TRUE(viewer.running()) << "ended with status " << viewer.wait(0ms).value_or(-1);
    viewer.signal(SIGTERM);
    EXPECT_EQ(viewer.wait(10s), std::optional<int>(0));
}

TEST(ViewerPort, HeldPortEndsWithStatusOneAndSaysWhy) {
    vexlo_test::XvfbSession xvfb{1024, 768, false};
    ASSERT_TRUE(xvfb.ok()) << xvfb.error();
    // Hold the port the way another program would: bound without address reuse.
    const int holder = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(holder, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(8338);
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ChildProcess viewer({VEXLO_BINARY}, {"DISPLAY=" + xvfb.display()});
    EXPECT_EQ(viewer.wait(15s), std::optional<int>(1));
    close(holder);
    const std::string err = viewer.errors();
    EXPECT_NE(err.find("8338"), std::string::npos) << err;
    EXPECT_NE(err.find("another program"), std::string::npos) << err;
}

}  // namespace
