// The GLFW window: context creation, llvmpipe's thread count, and GLFW's callbacks turned into core events.
// Main thread only.
#include "ofAppGLFWWindow.h"

#include <epoxy/gl.h>
// GLFW after epoxy, so that GLFW does not pull in a GL header of its own.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

#include "ofEvents.h"
#include "ofLog.h"
#include "ofUtils.h"

namespace {
// Mesa's software GL (llvmpipe) starts one raster thread per core. Measured under Xvfb on 15 cores
// (bench/app viewer_frame_bench): 8 threads draw 256 rows as fast as 15 (26 to 27 frames/s) and keep
// 64 rows at 60 frames/s for 10 to 15% less CPU; 2 or 4 threads drop both. So at most 8, and only where
// the user has not chosen. Called before GLFW starts, when no thread reads the environment.
constexpr unsigned kRasterThreads = 8;

void chooseRasterThreads() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    setenv("LP_NUM_THREADS", std::to_string(std::min(cores, kRasterThreads)).c_str(), 0);  // 0: keeps the user's
}

void onGlfwError(int code, const char* text) { ofLogError("ofAppGLFWWindow") << "GLFW error " << code << ": " << text; }

ofAppGLFWWindow* self(GLFWwindow* w) { return static_cast<ofAppGLFWWindow*>(glfwGetWindowUserPointer(w)); }

// The toolkit's codes for keys that type no character.
int specialKey(int glfwKey) {
    switch (glfwKey) {
        case GLFW_KEY_ESCAPE: return OF_KEY_ESC;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER: return OF_KEY_RETURN;
        case GLFW_KEY_BACKSPACE: return OF_KEY_BACKSPACE;
        case GLFW_KEY_TAB: return OF_KEY_TAB;
        case GLFW_KEY_DELETE: return OF_KEY_DEL;
        case GLFW_KEY_LEFT: return OF_KEY_LEFT;
        case GLFW_KEY_RIGHT: return OF_KEY_RIGHT;
        case GLFW_KEY_UP: return OF_KEY_UP;
        case GLFW_KEY_DOWN: return OF_KEY_DOWN;
        default: return 0;
    }
}
}  // namespace

bool ofAppGLFWWindow::setup(int width, int height) {
    if (width <= 0 || height <= 0) {
        ofLogError("ofAppGLFWWindow") << "invalid window size " << width << "x" << height;
        return false;
    }
    chooseRasterThreads();
    glfwSetErrorCallback(onGlfwError);
    if (!glfwInit()) {
        ofLogError("ofAppGLFWWindow") << "cannot initialise GLFW (is DISPLAY set?)";
        return false;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_FALSE);
    window_ = glfwCreateWindow(width, height, "vexlo", nullptr, nullptr);
    if (!window_) {
        ofLogError("ofAppGLFWWindow") << "cannot open a " << width << "x" << height << " window with OpenGL 3.3 core";
        return false;
    }
    glfwMakeContextCurrent(window_);
    glfwSwapInterval(1);
    glfwSetWindowUserPointer(window_, this);
    glfwSetKeyCallback(window_, onKey);
    glfwSetCharCallback(window_, onChar);
    glfwSetMouseButtonCallback(window_, onMouseButton);
    glfwSetCursorPosCallback(window_, onCursorPos);
    glfwSetScrollCallback(window_, onScroll);
    glfwSetCursorEnterCallback(window_, onCursorEnter);
    glfwSetWindowSizeCallback(window_, onWindowSize);
    glfwSetFramebufferSizeCallback(window_, onFramebufferSize);
    glfwSetWindowRefreshCallback(window_, onRefresh);
    glfwGetCursorPos(window_, &cursorX_, &cursorY_);
    glfwGetWindowSize(window_, &width_, &height_);
    glfwGetFramebufferSize(window_, &fbWidth_, &fbHeight_);
    return true;
}

void ofAppGLFWWindow::close() {
    if (!window_) return;
    glfwDestroyWindow(window_);
    window_ = nullptr;
}

void ofAppGLFWWindow::terminate() { glfwTerminate(); }

void ofAppGLFWWindow::setVerticalSync(bool sync) {
    if (window_) glfwSwapInterval(sync ? 1 : 0);
}

bool ofAppGLFWWindow::shouldClose() const { return window_ && glfwWindowShouldClose(window_); }

int ofAppGLFWWindow::getWidth() const { return window_ ? width_ : 0; }

int ofAppGLFWWindow::getHeight() const { return window_ ? height_ : 0; }

float ofAppGLFWWindow::getPixelScale() const {
    if (!window_) return 1.0f;
    return width_ > 0 && fbWidth_ > 0 ? static_cast<float>(fbWidth_) / static_cast<float>(width_) : 1.0f;
}

double ofAppGLFWWindow::getRefreshPeriod() const {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    const int hz = mode ? mode->refreshRate : 0;
    return hz >= 20 && hz <= 1000 ? 1.0 / hz : 1.0 / 60.0;
}

void ofAppGLFWWindow::swapBuffers() {
    if (window_) glfwSwapBuffers(window_);
}

void ofAppGLFWWindow::pollEvents() {
    std::vector<std::function<void()>> held;
    held.swap(held_);
    escapeHeld_ = false;
    for (auto& replay : held) replay();
    glfwPollEvents();
}

void ofAppGLFWWindow::waitEvents(double seconds) {
    if (!held_.empty()) return pollEvents();  // events already in: no waiting for more
    glfwWaitEventsTimeout(seconds > 0 ? seconds : 0);
}

void ofAppGLFWWindow::peekEvents() {
    peeking_ = true;
    glfwPollEvents();
    peeking_ = false;
}

// ---- input: GLFW reports here, the core events carry it on ----

void ofAppGLFWWindow::onKey(GLFWwindow* w, int key, int, int action, int) {
    if (self(w)->peeking_ && key == GLFW_KEY_ESCAPE && action == GLFW_PRESS) self(w)->escapeHeld_ = true;
    if (self(w)->peeking_) return self(w)->held_.push_back([=] { onKey(w, key, 0, action, 0); });
    ofRequestDraw();  // delivered, not held: what it does may change the picture
    ofAppGLFWWindow* win = self(w);
    const int special = specialKey(key);
    const bool inRange = key >= 0 && key < 512;
    if (action == GLFW_PRESS || action == GLFW_REPEAT) {
        // A key that types a character is reported by onChar, which GLFW calls right after this.
        win->lastKey_ = key;
        if (special) {
            ofNotifyKeyPressed(special);
            if (special == OF_KEY_ESC) win->escapePressed_ = true;
        }
    } else if (action == GLFW_RELEASE) {
        if (special)
            ofNotifyKeyReleased(special);
        else if (inRange && win->keyChars_[key])
            ofNotifyKeyReleased(win->keyChars_[key]);
    }
}

void ofAppGLFWWindow::onChar(GLFWwindow* w, unsigned int codepoint) {
    if (self(w)->peeking_) return self(w)->held_.push_back([=] { onChar(w, codepoint); });
    ofRequestDraw();
    ofAppGLFWWindow* win = self(w);
    const int code = static_cast<int>(codepoint);
    if (win->lastKey_ >= 0 && win->lastKey_ < 512) win->keyChars_[win->lastKey_] = code;
    ofNotifyKeyPressed(code);
}

void ofAppGLFWWindow::onMouseButton(GLFWwindow* w, int button, int action, int) {
    if (self(w)->peeking_) return self(w)->held_.push_back([=] { onMouseButton(w, button, action, 0); });
    ofRequestDraw();
    ofAppGLFWWindow* win = self(w);
    const double x = win->cursorX_, y = win->cursorY_;
    if (button < 0 || button >= 16) return;
    if (action == GLFW_PRESS) {
        win->buttonsHeld_ |= 1 << button;
        ofNotifyMousePressed(static_cast<float>(x), static_cast<float>(y), button);
    } else {
        win->buttonsHeld_ &= ~(1 << button);
        ofNotifyMouseReleased(static_cast<float>(x), static_cast<float>(y), button);
    }
}

void ofAppGLFWWindow::onCursorPos(GLFWwindow* w, double x, double y) {
    if (self(w)->peeking_) return self(w)->held_.push_back([=] { onCursorPos(w, x, y); });
    ofRequestDraw();
    ofAppGLFWWindow* win = self(w);
    win->cursorX_ = x;
    win->cursorY_ = y;
    if (win->buttonsHeld_ == 0) {
        ofNotifyMouseMoved(static_cast<float>(x), static_cast<float>(y));
        return;
    }
    int button = 0;
    while (!(win->buttonsHeld_ & (1 << button))) ++button;
    ofNotifyMouseDragged(static_cast<float>(x), static_cast<float>(y), button);
}

void ofAppGLFWWindow::onScroll(GLFWwindow* w, double dx, double dy) {
    if (self(w)->peeking_) return self(w)->held_.push_back([=] { onScroll(w, dx, dy); });
    ofRequestDraw();
    const double x = self(w)->cursorX_, y = self(w)->cursorY_;
    ofNotifyMouseScrolled(static_cast<float>(x), static_cast<float>(y), static_cast<float>(dx), static_cast<float>(dy));
}

void ofAppGLFWWindow::onCursorEnter(GLFWwindow* w, int entered) {
    if (self(w)->peeking_) return self(w)->held_.push_back([=] { onCursorEnter(w, entered); });
    ofRequestDraw();
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    self(w)->cursorX_ = x;
    self(w)->cursorY_ = y;
    if (entered)
        ofNotifyMouseEntered(static_cast<float>(x), static_cast<float>(y));
    else
        ofNotifyMouseExited(static_cast<float>(x), static_cast<float>(y));
}

void ofAppGLFWWindow::onWindowSize(GLFWwindow* w, int width, int height) {
    // The size is the window system's as soon as GLFW reports it, even while its event is held back.
    self(w)->width_ = width;
    self(w)->height_ = height;
    if (self(w)->peeking_) return self(w)->held_.push_back([=] { onWindowSize(w, width, height); });
    ofRequestDraw();
    ofNotifyWindowResized(width, height);
}

void ofAppGLFWWindow::onFramebufferSize(GLFWwindow* w, int width, int height) {
    self(w)->fbWidth_ = width;
    self(w)->fbHeight_ = height;
    ofRequestDraw();
}

// The window system lost the window's contents (uncovered, restored): the picture is drawn again.
void ofAppGLFWWindow::onRefresh(GLFWwindow*) { ofRequestDraw(); }
