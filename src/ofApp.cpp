// The application shell: the receiver opened on port 8338, the drain of every waiting message into values,
// the keys c and h, and resizes. Main thread only.
#include "ofApp.h"

#include <cstdio>

void ofApp::setup() {
    if (!receiver.setup(port_)) {
        // Without the port no message can arrive: say why and end, rather than wait forever.
        std::fprintf(stderr,
                     "vexlo: cannot listen for OSC on UDP port %d: %s (another program may be using the port)\n", port_,
                     receiver.getLastError().c_str());
        ofExit(1);
        return;
    }
    visualization.setup(ofRectangle(0, 0, 1024, 768), 256);
    ofBackground(30, 30, 30, 255);
}

void ofApp::update() {
    // Under a flood the queue may never run empty; the drain stops early only when the program is to end.
    unsigned int drained = 0;
    while (receiver.hasWaitingMessages()) {
        if (++drained % 256 == 0 && ofIsExitPending()) break;
        ofxOscMessage message;
        receiver.getNextMessage(message);
        std::string address = message.getAddress();
        std::vector<double> values;
        const int numArgs = message.getNumArgs();
        values.reserve(static_cast<std::size_t>(numArgs));
        for (int i = 0; i < numArgs; ++i) {
            double v = 0.0;
            switch (message.getArgType(i)) {
                case 'i': v = message.getArgAsInt32(i); break;
                case 'h': v = static_cast<double>(message.getArgAsInt64(i)); break;
                case 'f': v = message.getArgAsFloat(i); break;
                case 'd': v = message.getArgAsDouble(i); break;
                default: std::puts("Unknown datatype"); break;
            }
            values.push_back(v);
        }
        visualization.addData(address, values);
    }
    visualization.update();
}

void ofApp::draw() {
    ofBackgroundGradient(ofColor(0, 0, 0, ofColor::limit()), ofColor(10, 10, 10, ofColor::limit()),
                         OF_GRADIENT_CIRCULAR);
    visualization.draw();
}

void ofApp::keyPressed(int key) {
    switch (key) {
        case 'c': visualization.reset(); break;
        case 'h':
            hideGui = !hideGui;
            visualization.setGuiHidden(hideGui);
            break;
        default: break;
    }
}

void ofApp::windowResized(int w, int h) {
    visualization.setSize(ofVec2f(static_cast<float>(w), static_cast<float>(h)));
}

// The menus take the mouse through the controls' own subscription; the application ignores it.
void ofApp::keyReleased(int) {}
void ofApp::mouseMoved(int, int) {}
void ofApp::mouseDragged(int, int, int) {}
void ofApp::mousePressed(int, int, int) {}
void ofApp::mouseReleased(int, int, int) {}
void ofApp::mouseEntered(int, int) {}
void ofApp::mouseExited(int, int) {}
void ofApp::dragEvent(ofDragInfo) {}
void ofApp::gotMessage(ofMessage) {}
