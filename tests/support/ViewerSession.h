// The whole viewer under its own Xvfb for the end-to-end tests: started with extra environment entries,
// its window found and the pointer moved into it, OSC sent with oscsend (liblo-tools), input with xdotool,
// the picture read back and polled; ended with SIGTERM, expecting exit status 0. Main test thread only.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Screenshot.h"
#include "XvfbSession.h"
#include "child_process.h"

namespace vexlo_test {

// A rectangle of the screen, by default the whole 1024 x 768 window.
struct Region {
    int x = 0;
    int y = 0;
    int width = 1024;
    int height = 768;
};

class ViewerSession {
public:
    // Starts the viewer at `binary` (the tests' VEXLO_BINARY) with DISPLAY and `extraEnv` ("NAME=value"),
    // waits for its window "vexlo" and moves the pointer to (600, 700): keys go to the window under it.
    explicit ViewerSession(const std::string& binary, const std::vector<std::string>& extraEnv = {});
    // If the viewer still runs: SIGTERM, and a failed expectation unless it ends with status 0 within 10 s.
    ~ViewerSession();
    ViewerSession(const ViewerSession&) = delete;
    ViewerSession& operator=(const ViewerSession&) = delete;

    bool ok() const { return !window_.empty(); }  // Xvfb, the viewer and its window are there
    std::string problem() const;                  // why not
    const std::string& display() const { return xvfb_.display(); }
    const std::string& window() const { return window_; }  // the window id, for xdotool
    ChildProcess& process() { return *process_; }

    // xdotool with these arguments on the session's display (at most 10 s); its exit status, its output.
    int xdo(std::vector<std::string> args, std::string* out = nullptr) const;
    // The pointer to (x, y), then a click of button 1.
    int click(int x, int y) const;
    // One message with oscsend to 127.0.0.1:8338, such as {"/accel/x", "f", "0.5"}; oscsend's exit status.
    static int send(const std::vector<std::string>& message);

    RgbImage shot(Region region = {}) const;
    // Reads the region every `poll` until the predicate holds (true) or 20 s pass (false): the machine may
    // be busy. The predicate sees the region with its own origin at (0, 0).
    bool waitFor(const std::function<bool(const RgbImage&)>& pred, Region region = {},
                 std::chrono::milliseconds poll = std::chrono::milliseconds(10)) const;
    // The whole picture once it has stopped changing: the same in two reads 300 ms apart (at most 20 s).
    RgbImage settled() const;

private:
    XvfbSession xvfb_{1024, 768, false};
    std::unique_ptr<ChildProcess> process_;
    std::string window_;
};

}  // namespace vexlo_test
