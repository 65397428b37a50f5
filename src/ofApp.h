// The application: opens the OSC receiver, drains every queued message each frame into an address and
// a list of doubles for the visualization, paints the background, and answers the keys c and h and
// window resizes. Main thread only (the receiver's own thread only fills its queue).
#pragma once

#include <string>
#include <vector>

#include "VexloVisualization.h"
#include "ofMain.h"
#include "ofxOsc.h"

class ofApp : public ofBaseApp {
public:
    static constexpr int kPort = 8338;

    // The port is fixed for the viewer; tests pass a free one.
    explicit ofApp(int port = kPort) : port_(port) {}

    void setup() override;
    void update() override;
    void draw() override;
    void windowResized(int w, int h) override;
    void keyPressed(int key) override;
    void keyReleased(int key) override;
    void mouseMoved(int x, int y) override;
    void mouseDragged(int x, int y, int button) override;
    void mousePressed(int x, int y, int button) override;
    void mouseReleased(int x, int y, int button) override;
    void mouseEntered(int x, int y) override;
    void mouseExited(int x, int y) override;
    void dragEvent(ofDragInfo dragInfo) override;
    void gotMessage(ofMessage msg) override;

    // Members in this order: the receiver is destroyed first, so reception stops before the panels go.
    bool hideGui = false;
    VexloVisualization visualization;
    ofxOscReceiver receiver;

private:
    int port_;
};
