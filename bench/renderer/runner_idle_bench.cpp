// How much CPU an idle viewer takes: the real runner under Xvfb (where vsync is not honoured) with an app
// that draws only the background gradient, for a few seconds; prints the loop's rate, the frames drawn
// and the process's CPU use. The runner draws on demand, so an idle app is drawn only at start; with
// VEXLO_DRAW_EVERY_FRAME=1 every pass is drawn.
// Usage: runner_idle_bench [passes of the loop, default 180] [clear: draw nothing but the clear]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "XvfbSession.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofUtils.h"

namespace {
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

class IdleApp : public ofBaseApp {
public:
    explicit IdleApp(std::uint64_t frames) : frames_(frames) {}
    // Counted by update passes, which run every frame time whether or not the frame is drawn.
    void update() override {
        ++passes_;
        if (passes_ == 10) {  // past start-up
            t0_ = std::chrono::steady_clock::now();
            cpu0_ = cpuSeconds();
            drawn0_ = ofGetFrameNum();
        }
        if (passes_ == 10 + frames_) {
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0_).count();
            const double cpu = cpuSeconds() - cpu0_;
            std::printf("runner_idle_bench: %llu passes in %.2f s: %.1f passes/s, %llu drawn, CPU %.1f%% of one core\n",
                        static_cast<unsigned long long>(frames_), wall, frames_ / wall,
                        static_cast<unsigned long long>(ofGetFrameNum() - drawn0_), 100.0 * cpu / wall);
            ofExit(0);
        }
    }
    bool gradient = true;
    void draw() override {
        if (gradient) ofBackgroundGradient(ofColor(0, 0, 0, 255), ofColor(10, 10, 10, 255), OF_GRADIENT_CIRCULAR);
    }

private:
    std::uint64_t frames_;
    std::uint64_t passes_ = 0;
    std::uint64_t drawn0_ = 0;
    std::chrono::steady_clock::time_point t0_;
    double cpu0_ = 0;
};
}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 180;
    vexlo_test::XvfbSession xvfb(1024, 768);
    if (!xvfb.ok()) {
        std::fprintf(stderr, "runner_idle_bench: %s\n", xvfb.error().c_str());
        return 1;
    }
    ofSetupOpenGL(1024, 768, OF_WINDOW);
    auto* app = new IdleApp(static_cast<std::uint64_t>(frames));
    app->gradient = !(argc > 2 && std::string(argv[2]) == "clear");
    return ofRunApp(app);
}
