// A private X server for tests: starts its own Xvfb on a free display (picked by Xvfb through -displayfd)
// and ends exactly that process when the session ends. Main thread; create it before starting threads.
#pragma once

#include <sys/types.h>
#include <string>

namespace vexlo_test {

class XvfbSession {
public:
    // Starts Xvfb with one screen of width x height x 24; when setDisplay, DISPLAY names it for this process.
    explicit XvfbSession(int width = 1024, int height = 768, bool setDisplay = true);
    ~XvfbSession();
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;

    bool ok() const { return !display_.empty(); }
    const std::string& display() const { return display_; }  // such as ":7"
    const std::string& error() const { return error_; }      // why it did not start
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
    std::string previousDisplay_;
    bool hadDisplay_ = false;
    bool setDisplay_ = false;
};

}  // namespace vexlo_test
