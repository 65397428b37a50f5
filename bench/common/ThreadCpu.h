// CPU time of a process per thread, read from /proc/PID/task/TID/stat, for the benchmarks that say how
// much of a core a viewer takes: the main thread, Mesa llvmpipe's raster threads (named "llvmpipe-N")
// and the rest, each in % of one core over a span of wall time. Any thread.
#pragma once

#include <dirent.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace vexlo_bench {

struct ThreadTimes {
    std::string name;
    double seconds = 0;  // user + system
};

// tid -> its name and CPU seconds so far, for every live thread of pid.
inline std::map<long, ThreadTimes> readThreadTimes(pid_t pid) {
    std::map<long, ThreadTimes> out;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (!d) return out;
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        FILE* f = std::fopen((dir + "/" + e->d_name + "/stat").c_str(), "r");
        if (!f) continue;
        char line[1024] = {};
        const std::size_t n = std::fread(line, 1, sizeof line - 1, f);
        std::fclose(f);
        line[n] = 0;
        // "tid (name) state ..." where the name may hold spaces and parentheses: it ends at the last ')'.
        char* open = std::strchr(line, '(');
        char* close = std::strrchr(line, ')');
        if (!open || !close || close < open) continue;
        ThreadTimes t;
        t.name.assign(open + 1, close);
        unsigned long utime = 0, stime = 0;
        // After the name: state (field 3) ... utime is field 14, stime field 15.
        const char* p = close + 2;
        for (int field = 3; field < 14 && p; ++field) {
            p = std::strchr(p, ' ');
            if (p) ++p;
        }
        if (!p || std::sscanf(p, "%lu %lu", &utime, &stime) != 2) continue;
        t.seconds = static_cast<double>(utime + stime) / tick;
        out[std::atol(e->d_name)] = t;
    }
    closedir(d);
    return out;
}

// % of one core between two readings, split by thread kind; threads named skipName are left out of the
// process figure (a benchmark's own sender, say).
struct CpuSplit {
    double process = 0, main = 0, raster = 0, other = 0, skipped = 0;
};

class ThreadCpuMeter {
public:
    explicit ThreadCpuMeter(pid_t pid, std::string skipName = "") : pid_(pid), skip_(std::move(skipName)) {}
    void start() {
        before_ = readThreadTimes(pid_);
        t0_ = std::chrono::steady_clock::now();
    }
    CpuSplit stop() const {
        const auto after = readThreadTimes(pid_);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0_).count();
        CpuSplit s;
        if (!(wall > 0)) return s;
        for (const auto& [tid, t] : after) {
            const auto b = before_.find(tid);
            const double used = 100.0 * (t.seconds - (b == before_.end() ? 0.0 : b->second.seconds)) / wall;
            if (!skip_.empty() && t.name == skip_) {
                s.skipped += used;
                continue;
            }
            s.process += used;
            if (tid == pid_)
                s.main += used;
            else if (t.name.rfind("llvmpipe", 0) == 0)
                s.raster += used;
            else
                s.other += used;
        }
        return s;
    }

private:
    pid_t pid_;
    std::string skip_;
    std::map<long, ThreadTimes> before_;
    std::chrono::steady_clock::time_point t0_;
};

}  // namespace vexlo_bench
