// The runner: opens the window, drives the frame loop and hands input to the app between frames; a frame
// is drawn only when something asked for it (ofRequestDraw). Main thread only, except the signal handler,
// which only sets a flag.
#include "ofAppRunner.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "ofAppGLFWWindow.h"
#include "ofEvents.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofUtils.h"

namespace {

// The runner's state is process-wide by the toolkit's API (ofExit, ofGetWidth take no runner).
struct RunnerState {
    int requestedWidth = 1024;
    int requestedHeight = 768;
    int frameRate = -1;  // frames a second; -1: the display's refresh; 0: unpaced
    bool verticalSync = true;
    bool exitRequested = false;
    int exitStatus = 0;
    ofAppGLFWWindow* window = nullptr;                 // while ofRunApp runs
    std::chrono::steady_clock::time_point lastPeek{};  // ofIsExitPending's last look at the window's events
};

RunnerState& state() {
    static RunnerState s;
    return s;
}

volatile std::sig_atomic_t gSignalled = 0;  // set by SIGINT/SIGTERM
extern "C" void onTerminationSignal(int) { gSignalled = 1; }

// The app's own handlers, subscribed to the core events at the application's priority.
struct AppListeners {
    ofBaseApp* app;
    void keyPressed(ofKeyEventArgs& a) { app->keyPressed(a.key); }
    void keyReleased(ofKeyEventArgs& a) { app->keyReleased(a.key); }
    void mousePressed(ofMouseEventArgs& a) {
        app->mousePressed(static_cast<int>(a.x), static_cast<int>(a.y), a.button);
    }
    void mouseDragged(ofMouseEventArgs& a) {
        app->mouseDragged(static_cast<int>(a.x), static_cast<int>(a.y), a.button);
    }
    void mouseReleased(ofMouseEventArgs& a) {
        app->mouseReleased(static_cast<int>(a.x), static_cast<int>(a.y), a.button);
    }
    void mouseMoved(ofMouseEventArgs& a) { app->mouseMoved(static_cast<int>(a.x), static_cast<int>(a.y)); }
    void mouseScrolled(ofMouseEventArgs& a) {
        app->mouseScrolled(static_cast<int>(a.x), static_cast<int>(a.y), a.scrollX, a.scrollY);
    }
    void mouseEntered(ofMouseEventArgs& a) { app->mouseEntered(static_cast<int>(a.x), static_cast<int>(a.y)); }
    void mouseExited(ofMouseEventArgs& a) { app->mouseExited(static_cast<int>(a.x), static_cast<int>(a.y)); }
    void windowResized(ofResizeEventArgs& a) { app->windowResized(a.width, a.height); }

    void subscribe() {
        ofCoreEvents& e = ofEvents();
        ofAddListener(e.keyPressed, this, &AppListeners::keyPressed, OF_EVENT_ORDER_APP);
        ofAddListener(e.keyReleased, this, &AppListeners::keyReleased, OF_EVENT_ORDER_APP);
        ofAddListener(e.mousePressed, this, &AppListeners::mousePressed, OF_EVENT_ORDER_APP);
        ofAddListener(e.mouseDragged, this, &AppListeners::mouseDragged, OF_EVENT_ORDER_APP);
        ofAddListener(e.mouseReleased, this, &AppListeners::mouseReleased, OF_EVENT_ORDER_APP);
        ofAddListener(e.mouseMoved, this, &AppListeners::mouseMoved, OF_EVENT_ORDER_APP);
        ofAddListener(e.mouseScrolled, this, &AppListeners::mouseScrolled, OF_EVENT_ORDER_APP);
        ofAddListener(e.mouseEntered, this, &AppListeners::mouseEntered, OF_EVENT_ORDER_APP);
        ofAddListener(e.mouseExited, this, &AppListeners::mouseExited, OF_EVENT_ORDER_APP);
        ofAddListener(e.windowResized, this, &AppListeners::windowResized, OF_EVENT_ORDER_APP);
    }
    void unsubscribe() {
        ofCoreEvents& e = ofEvents();
        ofRemoveListener(e.keyPressed, this, &AppListeners::keyPressed);
        ofRemoveListener(e.keyReleased, this, &AppListeners::keyReleased);
        ofRemoveListener(e.mousePressed, this, &AppListeners::mousePressed);
        ofRemoveListener(e.mouseDragged, this, &AppListeners::mouseDragged);
        ofRemoveListener(e.mouseReleased, this, &AppListeners::mouseReleased);
        ofRemoveListener(e.mouseMoved, this, &AppListeners::mouseMoved);
        ofRemoveListener(e.mouseScrolled, this, &AppListeners::mouseScrolled);
        ofRemoveListener(e.mouseEntered, this, &AppListeners::mouseEntered);
        ofRemoveListener(e.mouseExited, this, &AppListeners::mouseExited);
        ofRemoveListener(e.windowResized, this, &AppListeners::windowResized);
    }
};

bool loopShouldEnd(const ofAppGLFWWindow& window) {
    return state().exitRequested || gSignalled || window.shouldClose() || window.escapePressed();
}

// Frames drawn after each request: a panel's draw acts on what its controls hold (a menu opened, a graph
// kind chosen), and that shows in the frame after; a control counts as drawn for two frames too.
constexpr int kFramesPerRequest = 2;

// VEXLO_DRAW_EVERY_FRAME set to anything but "" or "0": every frame is drawn.
bool drawsEveryFrame() {
    const char* value = std::getenv("VEXLO_DRAW_EVERY_FRAME");
    return value && *value && std::string(value) != "0";
}

// Handles the window system's events as they come until `deadline`, or until the loop is to end.
void waitForEvents(ofAppGLFWWindow& window, std::chrono::steady_clock::time_point deadline) {
    using Clock = std::chrono::steady_clock;
    while (!loopShouldEnd(window)) {
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) return;
        // The window system's wait is not exact to the microsecond; the last bit is slept.
        if (left < std::chrono::microseconds(500)) {
            std::this_thread::sleep_until(deadline);
            return;
        }
        window.waitEvents(std::chrono::duration<double>(left).count());
    }
}

}  // namespace

void ofSetupOpenGL(int width, int height, ofWindowMode) {
    state().requestedWidth = width;
    state().requestedHeight = height;
}

void ofSetFrameRate(int fps) { state().frameRate = fps < 0 ? 0 : fps; }

void ofSetVerticalSync(bool sync) {
    state().verticalSync = sync;
    if (state().window) state().window->setVerticalSync(sync);
}

void ofExit(int status) {
    state().exitRequested = true;
    state().exitStatus = status;
}

int ofGetWidth() { return state().window ? state().window->getWidth() : state().requestedWidth; }
int ofGetHeight() { return state().window ? state().window->getHeight() : state().requestedHeight; }

bool ofIsExitPending() {
    RunnerState& s = state();
    if (!s.window) return false;  // no frame loop runs
    if (s.exitRequested || gSignalled) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now - s.lastPeek >= std::chrono::milliseconds(50)) {
        s.lastPeek = now;
        s.window->peekEvents();
    }
    return s.window->shouldClose() || s.window->escapePressed() || s.window->escapeHeld();
}

int ofRunApp(ofBaseApp* app) {
    RunnerState& s = state();
    s.exitRequested = false;
    s.exitStatus = 0;
    gSignalled = 0;

    // A write to a closed pipe (stdout into `head`, a log reader that went away) fails with EPIPE and is
    // dropped instead of ending the process. Left so after the loop too: the last flush at exit writes.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    struct sigaction oldInt {};
    struct sigaction oldTerm {};
    sigaction(SIGINT, &action, &oldInt);
    sigaction(SIGTERM, &action, &oldTerm);

    int status = 0;
    auto window = std::make_unique<ofAppGLFWWindow>();
    std::shared_ptr<ofGLRenderer> renderer;
    if (window->setup(s.requestedWidth, s.requestedHeight)) {
        renderer = std::make_shared<ofGLRenderer>();
        if (!renderer->isReady()) renderer.reset();
    }
    if (!renderer) {
        ofLogFatalError("ofAppRunner") << "no OpenGL window, the app does not run";
        delete app;
        window.reset();
        ofAppGLFWWindow::terminate();
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGTERM, &oldTerm, nullptr);
        return 1;
    }
    s.window = window.get();
    renderer->setCancelCheck(ofIsExitPending);  // a frame cut short at the end is not sent on
    window->setVerticalSync(s.verticalSync);
    ofSetCurrentRenderer(renderer);
    AppListeners listeners{app};
    listeners.subscribe();

    app->setup();
    // Frames are paced to the monitor's refresh even when the swap returns at once (no vsync, as under
    // Xvfb), so an idle viewer sleeps rather than spins.
    using Clock = std::chrono::steady_clock;
    // The monitor's refresh costs a round trip to the window system, so it is read again once a second
    // rather than in every frame: an idle frame makes no request of the X server.
    double refreshPeriod = window->getRefreshPeriod();
    auto refreshRead = Clock::now();
    auto framePeriod = [&] {
        const auto now = Clock::now();
        if (s.frameRate <= 0 && now - refreshRead >= std::chrono::seconds(1)) {
            refreshPeriod = window->getRefreshPeriod();
            refreshRead = now;
        }
        const double seconds = s.frameRate > 0 ? 1.0 / s.frameRate : refreshPeriod;
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    };
    const bool drawEveryFrame = drawsEveryFrame();
    int framesOwed = kFramesPerRequest;  // setup may have changed anything
    auto nextFrame = Clock::now();
    while (!loopShouldEnd(*window)) {
        const auto frameStart = Clock::now();
        app->update();
        // A request made up to here (a message drained in this update, input before it) is drawn in
        // this frame and the next; one made during the draw, in the two frames after it.
        if (ofTakeDrawRequest()) framesOwed = kFramesPerRequest;
        const bool drawn = drawEveryFrame || framesOwed > 0;
        if (drawn) {
            if (framesOwed > 0) --framesOwed;
            renderer->setPixelScale(window->getPixelScale());
            renderer->beginFrame(window->getWidth(), window->getHeight());
            app->draw();
            renderer->endFrame();
            if (!ofIsExitPending()) window->swapBuffers();  // a frame cut short at the end is not shown
            // The frame's picture is on screen now: count it before any input is taken, so that input is
            // judged against what this frame drew (a control counts as drawn in its frame and the next).
            ofAdvanceFrameNum();
        }
        // Until the next frame's time the loop waits for the window system's events, handling each as it
        // comes. Unpaced, a drawn frame goes straight on; one not drawn still waits a refresh period, or
        // an idle loop would spin.
        Clock::time_point deadline = frameStart;
        const auto period = framePeriod();
        if (s.frameRate != 0) {
            nextFrame += period;
            const auto now = Clock::now();
            if (now - nextFrame > period) nextFrame = now;  // fell behind: do not try to catch up
            deadline = nextFrame;
        } else if (!drawn) {
            deadline = frameStart + period;
        }
        waitForEvents(*window, deadline);
        window->pollEvents();
    }
    status = s.exitRequested ? s.exitStatus : 0;

    listeners.unsubscribe();
    app->exit();
    delete app;
    ofSetCurrentRenderer(nullptr);
    renderer.reset();
    s.window = nullptr;
    window.reset();
    ofAppGLFWWindow::terminate();
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
    return status;
}
