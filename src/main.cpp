// Process entry: a 1024 by 768 window and the application handed to the runner, which owns it.
#include "HeapSettings.h"
#include "ofApp.h"
#include "ofMain.h"

int main() {
    applyHeapSettings();
    ofSetupOpenGL(1024, 768, OF_WINDOW);
    // 0 once the viewer ends normally; 1 when it could not open its UDP port.
    return ofRunApp(new ofApp());
}
