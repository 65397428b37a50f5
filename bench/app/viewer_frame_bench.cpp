// Frame time of the whole viewer (the real runner, window and OpenGL renderer under a private Xvfb)
// with P panels of S history sub-graphs each at history size H, full from the start, while a sender
// thread sends R messages a second over UDP to the viewer's receiver. Prints one line of figures.
//
//   viewer_frame_bench [--panels P] [--subgraphs S] [--history H] [--rate R] [--seconds T] [--unpaced]
//                      [--screenshot FILE] [--long-address N]
//
// --long-address gives the first panel an address of N characters (its route key, menu and row label).
//
// --screenshot writes the last frame shown as a binary PPM, for comparing the pictures of two builds
// (with --rate 0 the picture is the same every run).
//
// Paced (the default), frames follow the display's 60 Hz as the viewer does, so the line says whether
// 60 frames a second held; unpaced, frames run as fast as they can, which gives the frame's cost.
// Frames are drawn on demand (VEXLO_DRAW_EVERY_FRAME=1 in the environment: every one), so the line gives
// the frames drawn a second beside the frames run.
// With --panels 0 the viewer waits for its first message. The line also gives the CPU the viewer took
// over the measured span, in % of one core: the process without the benchmark's sender thread, its
// main thread, llvmpipe's raster threads and the rest (the OSC listener), and the X server's.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "HeapSettings.h"
#include "Screenshot.h"
#include "ThreadCpu.h"
#include "XvfbSession.h"
#include "ofApp.h"
#include "ofGLRenderer.h"
#include "osc_encoder.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int panels = 16;
    int subGraphs = 4;
    int history = 4096;
    int rate = 10000;
    double seconds = 5;
    bool unpaced = false;
    std::string screenshot;
    int longAddress = 0;
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * (v.size() - 1))];
}

std::string address(const Options& o, int panel, int sub) {
    if (panel == 0 && o.longAddress > 0)
        return "/" + std::string(static_cast<std::size_t>(std::max(1, o.longAddress - 4)), 'a') + "/s" +
               std::to_string(sub);
    return "/p" + std::to_string(panel) + "/s" + std::to_string(sub);
}

// Per-frame figures in milliseconds; they outlive the app, which the runner deletes.
struct Results {
    std::vector<double> intervals, updates, draws;
    vexlo_bench::CpuSplit cpu, xvfbCpu;
    ofGLRenderer::FrameStats stats;
};

void writeScreenshot(const std::string& path) {
    const vexlo_test::RgbImage image = vexlo_test::screenshot("", 0, 0, 1024, 768);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || image.empty()) {
        std::fprintf(stderr, "viewer_frame_bench: no screenshot to %s\n", path.c_str());
        if (f) std::fclose(f);
        return;
    }
    std::fprintf(f, "P6\n%d %d\n255\n", image.width, image.height);
    std::fwrite(image.rgb.data(), 1, image.rgb.size(), f);
    std::fclose(f);
}

class BenchApp : public ofApp {
public:
    BenchApp(int port, const Options& o, Results& r, pid_t xvfb)
        : ofApp(port), opt_(o), r_(r), cpu_(getpid(), "sender"), xvfbCpu_(xvfb) {}

    void setup() override {
        ofApp::setup();
        if (opt_.unpaced) {
            ofSetVerticalSync(false);
            ofSetFrameRate(0);
        }
        visualization.setup(ofRectangle(0, 0, 1024, 768), static_cast<unsigned>(opt_.history));
        // Fill every history so that each row is a full curve of H - 1 values from the first frame.
        std::vector<double> one(1);
        for (int p = 0; p < opt_.panels; ++p)
            for (int s = 0; s < opt_.subGraphs; ++s) {
                std::string a = address(opt_, p, s);
                for (int i = 0; i < opt_.history; ++i) {
                    one[0] = std::sin(i * 0.05 + s) * (p + 1);
                    visualization.addData(a, one);
                }
            }
        start_ = Clock::now();
    }

    void update() override {
        const auto t0 = Clock::now();
        if (measuring()) {
            r_.intervals.push_back(ms(t0 - lastFrame_));
            if (!metering_) {
                cpu_.start();
                xvfbCpu_.start();
                metering_ = true;
            }
        }
        lastFrame_ = t0;
        // The figures of the frame before, sent in full.
        if (auto gl = std::dynamic_pointer_cast<ofGLRenderer>(ofGetCurrentRenderer())) r_.stats = gl->lastFrameStats();
        ofApp::update();
        const auto t1 = Clock::now();
        if (measuring()) r_.updates.push_back(ms(t1 - t0));
        if (t0 - start_ > std::chrono::duration<double>(1.0 + opt_.seconds) && metering_) {
            r_.cpu = cpu_.stop();
            r_.xvfbCpu = xvfbCpu_.stop();
            metering_ = false;
            if (!opt_.screenshot.empty()) writeScreenshot(opt_.screenshot);
            ofExit(0);
        }
    }

    void draw() override {
        const auto t0 = Clock::now();
        ofApp::draw();
        if (measuring()) r_.draws.push_back(ms(Clock::now() - t0));
    }

private:
    // The first second is warm-up.
    bool measuring() const {
        return Clock::now() - start_ > std::chrono::seconds(1) && lastFrame_ != Clock::time_point();
    }

    Options opt_;
    Results& r_;
    Clock::time_point start_;
    Clock::time_point lastFrame_;
    vexlo_bench::ThreadCpuMeter cpu_, xvfbCpu_;
    bool metering_ = false;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&] { return i + 1 < argc ? std::atof(argv[++i]) : 0.0; };
        if (a == "--panels")
            o.panels = static_cast<int>(next());
        else if (a == "--subgraphs")
            o.subGraphs = static_cast<int>(next());
        else if (a == "--history")
            o.history = static_cast<int>(next());
        else if (a == "--rate")
            o.rate = static_cast<int>(next());
        else if (a == "--seconds")
            o.seconds = next();
        else if (a == "--unpaced")
            o.unpaced = true;
        else if (a == "--screenshot" && i + 1 < argc)
            o.screenshot = argv[++i];
        else if (a == "--long-address")
            o.longAddress = static_cast<int>(next());
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    applyHeapSettings();  // as the viewer's main does
    const Options opt = parse(argc, argv);
    vexlo_test::XvfbSession xvfb(1024, 768, true);
    if (!xvfb.ok()) {
        std::fprintf(stderr, "viewer_frame_bench: no Xvfb: %s\n", xvfb.error().c_str());
        return 1;
    }
    const int port = freeUdpPort();

    // The sender: R messages a second in 1 ms batches, one value each, round-robin over the sub-graphs.
    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    std::thread sender([&] {
        pthread_setname_np(pthread_self(), "sender");
        if (opt.rate <= 0 || opt.panels <= 0 || opt.subGraphs <= 0) return;
        const int fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::vector<std::vector<std::uint8_t>> datagrams;
        for (int p = 0; p < opt.panels; ++p)
            for (int s = 0; s < opt.subGraphs; ++s) datagrams.push_back(OscEncoder(address(opt, p, s)).f(0.5f).bytes());
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the viewer is up
        auto next = Clock::now();
        double owed = 0;
        std::size_t k = 0;
        while (!stop.load()) {
            owed += opt.rate / 1000.0;
            for (; owed >= 1; owed -= 1, k = (k + 1) % datagrams.size()) {
                const auto& d = datagrams[k];
                if (sendto(fd, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) > 0) ++sent;
            }
            next += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(next);
        }
        close(fd);
    });

    ofSetupOpenGL(1024, 768, OF_WINDOW);
    Results r;
    const int status = ofRunApp(new BenchApp(port, opt, r, xvfb.pid()));
    stop = true;
    sender.join();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto& intervals = r.intervals;
    const double span = std::accumulate(intervals.begin(), intervals.end(), 0.0);  // ms
    const double fps = intervals.empty() ? 0 : 1000.0 * intervals.size() / span;
    // Frames are drawn on demand: those with nothing new run update() only.
    const double drawnFps = intervals.empty() ? 0 : 1000.0 * r.draws.size() / span;
    std::printf(
        "panels %d subgraphs %d history %d rate %d %s: %.1f frames/s (drawn %.1f/s), frame median %.2f ms p95 %.2f ms; "
        "update median %.2f ms, draw median %.2f ms, rest (flush, swap, pacing) %.2f ms; sent %ld; peak RSS %.1f MiB; "
        "CPU %% of a core: process %.1f (main %.1f, raster %.1f, other %.1f), Xvfb %.1f; "
        "a frame: %zu vertices, %zu draw calls, %zu chunks\n",
        opt.panels, opt.subGraphs, opt.history, opt.rate, opt.unpaced ? "unpaced" : "paced", fps, drawnFps,
        percentile(intervals, 0.5), percentile(intervals, 0.95), percentile(r.updates, 0.5), percentile(r.draws, 0.5),
        percentile(intervals, 0.5) - percentile(r.updates, 0.5) - percentile(r.draws, 0.5), sent.load(),
        usage.ru_maxrss / 1024.0, r.cpu.process, r.cpu.main, r.cpu.raster, r.cpu.other, r.xvfbCpu.process,
        r.stats.vertices, r.stats.drawCalls, r.stats.chunks);
    return status;
}
