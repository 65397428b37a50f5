// Intake of the whole running viewer (the real binary under a private Xvfb, drawing as it receives):
// M messages "/x ,fs" sent to 127.0.0.1:8338 at R a second by 4 sender threads. Every message makes the
// viewer print one "Unknown datatype" line (for its string argument), so the lines on its standard output
// count the messages it took in; the rest were lost. Prints one line per run.
//
//   viewer_intake_bench [--viewer PATH] [--messages M] [--rate R] [--runs N] [--every-frame]
//
// --every-frame runs the viewer with VEXLO_DRAW_EVERY_FRAME=1. Run it inside a private network
// namespace: the viewer listens on the fixed port 8338.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "PacedSender.h"
#include "ThreadCpu.h"
#include "XvfbSession.h"
#include "child_process.h"
#include "osc_encoder.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr unsigned kSenders = 4;

struct Options {
    std::string viewer = VEXLO_BINARY;
    long messages = 300000;
    double rate = 1000000;
    int runs = 1;
    bool everyFrame = false;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--viewer" && hasValue)
            o.viewer = argv[++i];
        else if (a == "--messages" && hasValue)
            o.messages = std::atol(argv[++i]);
        else if (a == "--rate" && hasValue)
            o.rate = std::atof(argv[++i]);
        else if (a == "--runs" && hasValue)
            o.runs = std::atoi(argv[++i]);
        else if (a == "--every-frame")
            o.everyFrame = true;
    }
    return o;
}

long countLines(const std::string& text, const std::string& line) {
    long n = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size())) ++n;
    return n;
}

// One run: a fresh X server and viewer, the traffic, then the viewer ended and its output counted.
bool runOnce(const Options& o) {
    vexlo_test::XvfbSession xvfb(1024, 768, false);
    if (!xvfb.ok()) {
        std::fprintf(stderr, "viewer_intake_bench: no Xvfb: %s\n", xvfb.error().c_str());
        return false;
    }
    std::vector<std::string> env{"DISPLAY=" + xvfb.display()};
    if (o.everyFrame) env.push_back("VEXLO_DRAW_EVERY_FRAME=1");
    ChildProcess viewer({o.viewer}, env);
    if (!viewer.started() ||
        runCommand({"xdotool", "search", "--sync", "--name", "^vexlo$"}, {"DISPLAY=" + xvfb.display()}, 20s) != 0) {
        std::fprintf(stderr, "viewer_intake_bench: the viewer did not start: %s\n", viewer.errors().c_str());
        return false;
    }
    std::this_thread::sleep_for(1s);  // its first frames are drawn, the receiver listens

    const std::vector<std::uint8_t> datagram = OscEncoder("/x").f(0.5f).s("a").bytes();
    vexlo_bench::ThreadCpuMeter cpu(viewer.pid());
    cpu.start();
    const auto start = Clock::now();
    vexlo_bench::sendPacedFromThreads(kSenders, 8338, datagram, static_cast<std::size_t>(o.messages), o.rate);
    const double sendSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::this_thread::sleep_for(2s);  // drained and printed long before; the last lines leave at exit
    const vexlo_bench::CpuSplit used = cpu.stop();
    const double span = std::chrono::duration<double>(Clock::now() - start).count();

    viewer.signal(SIGTERM);
    const auto status = viewer.wait(20s);
    const long received = countLines(viewer.output(), "Unknown datatype\n");
    const long lost = o.messages - received;
    std::printf(
        "viewer intake%s: %ld messages at %.0f/s by %u threads (sent in %.3f s): received %ld, lost %ld "
        "(%.2f%%); viewer CPU seconds: main %.2f, raster %.2f, other (listener) %.2f%s\n",
        o.everyFrame ? " (every frame drawn)" : "", o.messages, o.rate, kSenders, sendSeconds, received, lost,
        100.0 * static_cast<double>(lost) / static_cast<double>(o.messages), used.main * span / 100,
        used.raster * span / 100, used.other * span / 100,
        status == std::optional<int>(0) ? "" : "; the viewer did not end cleanly");
    std::fflush(stdout);
    return status == std::optional<int>(0);
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    bool ok = true;
    for (int run = 0; run < o.runs; ++run) ok = runOnce(o) && ok;
    return ok ? 0 : 1;
}
