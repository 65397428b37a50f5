// A private Xvfb server on a free display, started and ended by a test.
#include "XvfbSession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace vexlo_test {

// Forks an X server and blocks until it reports its display number through a pipe, it ends, or 20
// seconds pass. A filled display_ marks success; otherwise error_ says what failed. DISPLAY is
// saved and replaced only after a successful start, and the destructor restores it once the server
// has been ended.
XvfbSession::XvfbSession(int width, int height, bool setDisplay) : setDisplay_(setDisplay) {
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The descriptor keeps its number and stays open across exec, so it can be passed as an
    // argument.
    const std::string fd = std::to_string(fds[1]);
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        // Leaves the forked copy without running the parent's exit handlers or flushing its
        // buffers.
        _exit(127);
    }
    // While this process held a write end, read could not report end of file, and a server that
    // failed to start would cost the full 20 seconds.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        error_ = std::string("fork: ") + std::strerror(errno);
        return;
    }
    // Xvfb writes the display number and a newline once it accepts connections.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        // Waking at least every 200 ms lets the loop check the deadline even when nothing arrives.
        if (poll(&p, 1, 200) <= 0) continue;
        char c = 0;
        const ssize_t n = read(fds[0], &c, 1);
        if (n <= 0) break;  // Xvfb ended
        if (c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        error_ = "Xvfb did not report a display (is it installed?)";
        // A server that has already ended stays a zombie until waitpid, so the pid cannot belong
        // to another process yet.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        // Makes the destructor return at once, which also leaves the untouched DISPLAY alone.
        pid_ = -1;
        return;
    }
    display_ = ":" + number;
    if (setDisplay_) {
        const char* prev = std::getenv("DISPLAY");
        hadDisplay_ = prev != nullptr;
        if (prev) previousDisplay_ = prev;
        setenv("DISPLAY", display_.c_str(), 1);
    }
}

XvfbSession::~XvfbSession() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Give it a moment to go, then make sure.
    for (int i = 0; i < 50; ++i) {
        // Polls up to 50 times, 20 ms apart, so the server has about one second before SIGKILL.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (setDisplay_) {
        if (hadDisplay_)
            setenv("DISPLAY", previousDisplay_.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
}

}  // namespace vexlo_test
