// Starts and ends child processes for the tests: the viewer under test, oscsend, xdotool.
// Each ChildProcess ends only the process it started. Main test thread only.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class ChildProcess {
public:
    // Starts argv[0] (looked up on PATH) with extra "NAME=value" environment entries. Standard output
    // and standard error go to files that output() and errors() read back, or, with outputToPipe, both
    // into one pipe whose reading end outputPipe() gives (as `program 2>&1 | reader` would).
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
                 bool outputToPipe = false);
    ~ChildProcess();  // ends the process with SIGKILL if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    bool running();
    // Waits for the process to end; its exit status, or nothing on timeout (the process keeps running).
    // A process ended by a signal gives 128 + the signal number.
    std::optional<int> wait(std::chrono::milliseconds timeout);
    void signal(int sig);
    std::string output() const;
    std::string errors() const;
    // The reading end of the output pipe (-1 without one), and closing it as a reader that goes away does.
    int outputPipe() const { return pipe_; }
    void closeOutputPipe();

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string outPath_;
    std::string errPath_;
    int pipe_ = -1;
};

// Runs a command to its end (at most timeout); its exit status, or -1 if it could not run or timed out.
int runCommand(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
               std::chrono::milliseconds timeout = std::chrono::seconds(10), std::string* output = nullptr);
