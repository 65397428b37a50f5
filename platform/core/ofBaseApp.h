// The application base class: the runner calls these on the main thread, setup once, then per frame
// update and draw, and the input handlers between frames. Every handler does nothing by default.
#pragma once

#include <string>
#include <vector>

#include "ofVec3f.h"

class ofDragInfo {
public:
    std::vector<std::string> files;
    ofPoint position;
};

class ofMessage {
public:
    ofMessage() = default;
    explicit ofMessage(const std::string& m) : message(m) {}
    std::string message;
};

class ofBaseApp {
public:
    ofBaseApp() = default;
    virtual ~ofBaseApp() = default;
    ofBaseApp(const ofBaseApp&) = delete;
    ofBaseApp& operator=(const ofBaseApp&) = delete;

    virtual void setup() {}
    virtual void update() {}
    virtual void draw() {}
    virtual void exit() {}

    virtual void windowResized(int /*w*/, int /*h*/) {}

    virtual void keyPressed(int /*key*/) {}
    virtual void keyReleased(int /*key*/) {}

    virtual void mouseMoved(int /*x*/, int /*y*/) {}
    virtual void mouseDragged(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mousePressed(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mouseReleased(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mouseScrolled(int /*x*/, int /*y*/, float /*scrollX*/, float /*scrollY*/) {}
    virtual void mouseEntered(int /*x*/, int /*y*/) {}
    virtual void mouseExited(int /*x*/, int /*y*/) {}

    virtual void dragEvent(ofDragInfo /*dragInfo*/) {}
    virtual void gotMessage(ofMessage /*msg*/) {}
};
