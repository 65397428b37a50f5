// The control panel: a 200 px wide group of controls below a header band, outlined by a border, which
// can be dragged by its header band. It has no load or save controls and touches no file.
// Main thread only.
#pragma once

#include <string>

#include "ofPath.h"
#include "ofVec3f.h"
#include "ofxGuiGroup.h"

class ofxPanel : public ofxGuiGroup {
public:
    ofxPanel() = default;
    ~ofxPanel() override = default;

    // Subscribes the panel to the mouse (once), then places it at (x, y) with no controls.
    ofxPanel* setup(const std::string& name = "", const std::string& filename = "settings.xml", float x = 10,
                    float y = 10);

    bool isGrabbed() const { return grabbed; }
    ofVec3f getGrabOffset() const { return grabOffset; }

protected:
    void render() override;
    // Presses start a drag in the header band; drags move the panel while it is grabbed.
    bool setValue(float x, float y, bool press) override;
    void generateDraw() override;
    // Ends any drag as well: at a release, or when the panel is no longer drawn.
    void endPress() override;

private:
    ofVec3f grabOffset;    // the mouse relative to the top-left corner at the press that grabbed; z is 0
    bool grabbed = false;  // a press in the header band is being dragged
    ofPath border_;
    ofPath headerBand_;
    ofVboMesh nameMesh_;
};
