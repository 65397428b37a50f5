// Starting, waiting for and ending the child processes of the tests (the viewer, oscsend, xdotool).
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

// Starts a program with its output sent to files or a pipe, and keeps its exit status once it has
// been collected. The constructor builds the argument and environment arrays before fork, so the
// child has only to redirect its descriptors and exec. running() collects the status without
// blocking, and wait() and signal() both go through it. Once status_ is set the pid may belong to
// another process, so nothing is sent to it any more.
extern char** environ;

namespace {
std::string tempPath(const char* tag) {
    char path[] = "/tmp/vexlo-test-XXXXXX";
    const int fd = mkstemp(path);
    if (fd >= 0) close(fd);
    return std::string(path) + "." + tag;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

int decode(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // Follows the shell's convention: a process killed by SIGKILL, signal 9, gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}
}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                           bool outputToPipe)
    : outPath_(tempPath("out")), errPath_(tempPath("err")) {
    int ends[2] = {-1, -1};
    // Close-on-exec keeps the original ends out of the new program, while the copies dup2 makes on
    // 1 and 2 stay open.
    if (outputToPipe && pipe2(ends, O_CLOEXEC) != 0) ends[0] = ends[1] = -1;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const auto& extra : extraEnv) {
        // The name keeps its equals sign, so an entry for A replaces A=1 but not AB=1. Of two
        // extra entries with one name, the later wins.
        const std::string name = extra.substr(0, extra.find('=') + 1);
        for (auto it = env.begin(); it != env.end();) it = it->rfind(name, 0) == 0 ? env.erase(it) : it + 1;
        env.push_back(extra);
    }
    // These arrays only borrow the strings' storage, so argv and env must stay unchanged until
    // after the fork.
    std::vector<char*> cargv, cenv;
    for (const auto& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
    cargv.push_back(nullptr);
    for (const auto& e : env) cenv.push_back(const_cast<char*>(e.c_str()));
    cenv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = open("/dev/null", O_RDONLY);
        if (ends[1] >= 0) {
            dup2(ends[1], 1);
            dup2(ends[1], 2);
        } else {
            if (out >= 0) dup2(out, 1);
            if (err >= 0) dup2(err, 2);
        }
        if (in >= 0) dup2(in, 0);
        setpgid(0, 0);  // its own group, so that a terminal's Ctrl-C does not reach it twice
        execvpe(cargv[0], cargv.data(), cenv.data());
        // Reached only if exec fails. The fork has succeeded by then, so started() is true and the
        // failure shows as exit status 127.
        _exit(127);
    }
    pid_ = pid;
    // Without this the reader would never see end of file, because this process would still hold a
    // write end.
    if (ends[1] >= 0) close(ends[1]);
    pipe_ = ends[0];
}

void ChildProcess::closeOutputPipe() {
    if (pipe_ >= 0) close(pipe_);
    pipe_ = -1;
}

ChildProcess::~ChildProcess() {
    closeOutputPipe();
    // A set status_ means the process has already been reaped and must not be killed or waited for
    // again.
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    unlink(outPath_.c_str());
    unlink(errPath_.c_str());
}

bool ChildProcess::running() {
    if (pid_ <= 0 || status_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = decode(status);
        return false;
    }
    return true;
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The process is checked before the clock, so one that has already ended gives its status even
    // with a timeout of zero.
    while (running()) {
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Also reached when fork failed, and status_ is then empty.
    return status_;
}

void ChildProcess::signal(int sig) {
    if (running()) kill(pid_, sig);
}

std::string ChildProcess::output() const { return slurp(outPath_); }
std::string ChildProcess::errors() const { return slurp(errPath_); }

int runCommand(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
               std::chrono::milliseconds timeout, std::string* output) {
    ChildProcess child(argv, extraEnv);
    if (!child.started()) return -1;
    const auto status = child.wait(timeout);
    // Read after a timeout as well, so the caller gets what was written so far; the child is
    // killed when it goes out of scope.
    if (output) *output = child.output();
    return status ? *status : -1;
}
