// The GLFW window with its OpenGL 3.3 core context, and the bridge from GLFW's input callbacks to the
// core events (ofEvents()). Every input event delivered, every change of size and every expose asks the
// runner to draw (ofRequestDraw). The runner owns one; tests and benchmarks may open one to draw frames
// by hand. Main thread only.
#pragma once

#include <functional>
#include <vector>

struct GLFWwindow;

class ofAppGLFWWindow {
public:
    ofAppGLFWWindow() = default;
    ~ofAppGLFWWindow() { close(); }
    ofAppGLFWWindow(const ofAppGLFWWindow&) = delete;
    ofAppGLFWWindow& operator=(const ofAppGLFWWindow&) = delete;

    // Initialises GLFW when needed, opens a window of width x height window pixels, makes its context
    // current and asks for vsync. False, with a log line, when that cannot be done.
    bool setup(int width, int height);
    // Destroys the window (GLFW itself stays initialised; see terminate()).
    void close();
    // Shuts GLFW down; call after every window is closed.
    static void terminate();

    bool isOpen() const { return window_ != nullptr; }
    bool shouldClose() const;
    // The sizes as GLFW last reported them (at creation, then by its size callbacks as events are
    // handled): asking GLFW each time is a round trip to the X server, which waits for the server to
    // finish the picture sent by the last swap.
    int getWidth() const;  // window pixels
    int getHeight() const;
    float getPixelScale() const;  // framebuffer pixels per window pixel
    // Seconds between refreshes of the monitor, 1/60 where it does not say.
    double getRefreshPeriod() const;

    void swapBuffers();
    // Swap at the display's vertical refresh (true) or at once (false).
    void setVerticalSync(bool sync);
    // Handles the window system's events; the input callbacks raise the core events from here, after
    // those that peekEvents() held back, in their order.
    void pollEvents();
    // As pollEvents(), but when no event is in yet, waits for one for at most `seconds`.
    void waitEvents(double seconds);
    // Takes the window system's events in without raising any core event: they are held until the next
    // pollEvents(). Lets a long frame learn of Escape and the close button without running input handlers
    // in the middle of it.
    void peekEvents();
    // An Escape press is among the events held back by peekEvents().
    bool escapeHeld() const { return escapeHeld_; }

    // Called after a key press of Escape has been delivered; the runner ends its loop on it.
    bool escapePressed() const { return escapePressed_; }

    GLFWwindow* handle() const { return window_; }

private:
    static void onKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void onChar(GLFWwindow* w, unsigned int codepoint);
    static void onMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void onCursorPos(GLFWwindow* w, double x, double y);
    static void onScroll(GLFWwindow* w, double dx, double dy);
    static void onCursorEnter(GLFWwindow* w, int entered);
    static void onWindowSize(GLFWwindow* w, int width, int height);
    static void onFramebufferSize(GLFWwindow* w, int width, int height);
    static void onRefresh(GLFWwindow* w);

    GLFWwindow* window_ = nullptr;
    // The cursor as the last motion event left it (a live query would be ahead of queued events).
    double cursorX_ = 0, cursorY_ = 0;  // window pixels
    int width_ = 0, height_ = 0;        // window pixels
    int fbWidth_ = 0, fbHeight_ = 0;    // framebuffer pixels
    int buttonsHeld_ = 0;               // bit b set while mouse button b is down
    int lastKey_ = -1;                  // GLFW key of the last press, to pair it with the character it types
    int keyChars_[512] = {};            // per GLFW key: the character code its last press typed (0: none yet)
    bool escapePressed_ = false;
    bool peeking_ = false;  // inside peekEvents(): callbacks hold their event back
    bool escapeHeld_ = false;
    std::vector<std::function<void()>> held_;  // events taken in by peekEvents(), oldest first
};
