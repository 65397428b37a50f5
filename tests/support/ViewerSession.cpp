// Starting, driving, reading and ending one viewer under its own Xvfb for the end-to-end tests.
#include "ViewerSession.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <optional>
#include <thread>

namespace vexlo_test {

using namespace std::chrono_literals;

// Brings up a private X server, then the viewer on it, then looks for the viewer's window, and
// leaves window_ empty if one of these fails. After that the session works from outside the
// viewer: xdotool moves and clicks, oscsend delivers messages, and screenshots are polled until a
// condition holds or a deadline passes. Members are destroyed in reverse order, so the X server
// outlives the viewer.
ViewerSession::ViewerSession(const std::string& binary, const std::vector<std::string>& extraEnv) {
    // process_ stays null on this path, so process() may be used only when ok() is true.
    if (!xvfb_.ok()) return;
    std::vector<std::string> env{"DISPLAY=" + xvfb_.display()};
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    process_ = std::make_unique<ChildProcess>(std::vector<std::string>{binary}, env);
    std::string id;
    // With --sync the search waits for a match, bounded by the 10 s limit in xdo. Ids come one per
    // line and the first is taken.
    if (process_->started() && xdo({"search", "--sync", "--name", "^vexlo$"}, &id) == 0)
        window_ = id.substr(0, id.find('\n'));
    xdo({"mousemove", "--sync", "600", "700"});
}

ViewerSession::~ViewerSession() {
    if (process_ && process_->running()) {
        process_->signal(SIGTERM);
        // Death by the signal itself would read as 128 + 15 = 143, so the viewer has to catch
        // SIGTERM and exit normally.
        EXPECT_EQ(process_->wait(10s), std::optional<int>(0));
    }
}

std::string ViewerSession::problem() const {
    if (!xvfb_.ok()) return xvfb_.error();
    if (!process_->started()) return "the viewer did not start";
    return process_->errors();
}

int ViewerSession::xdo(std::vector<std::string> args, std::string* out) const {
    args.insert(args.begin(), "xdotool");
    return runCommand(args, {"DISPLAY=" + xvfb_.display()}, 10s, out);
}

int ViewerSession::click(int x, int y) const {
    return xdo({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
}

int ViewerSession::send(const std::vector<std::string>& message) {
    std::vector<std::string> args{"oscsend", "127.0.0.1", "8338"};
    args.insert(args.end(), message.begin(), message.end());
    return runCommand(args);
}

RgbImage ViewerSession::shot(Region region) const {
    return screenshot(xvfb_.display(), region.x, region.y, region.width, region.height);
}

bool ViewerSession::waitFor(const std::function<bool(const RgbImage&)>& pred, Region region,
                            std::chrono::milliseconds poll) const {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        const RgbImage img = shot(region);
        // An empty image has no bytes for at() to index, so a failed read counts as not yet.
        if (!img.empty() && pred(img)) return true;
        std::this_thread::sleep_for(poll);
    }
    return false;
}

RgbImage ViewerSession::settled() const {
    RgbImage last = shot();
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(300ms);
        RgbImage now = shot();
        // Two failed reads are equal too, so the result can be an empty image.
        if (now.rgb == last.rgb) return now;
        last = std::move(now);
    }
    return last;
}

}  // namespace vexlo_test
