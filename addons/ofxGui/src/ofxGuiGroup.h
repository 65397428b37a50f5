// A group of controls stacked below a header band: it places the controls it is given, passes the
// mouse on to them, and draws them after its own frame. The group lists its controls; it does not own them.
// Main thread only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ofPath.h"
#include "ofxBaseGui.h"

class ofxGuiGroup : public ofxBaseGui {
public:
    ofxGuiGroup() = default;

    // Places the group at (x, y), defaultWidth wide and as high as its header with the spacing (19 px),
    // with no controls; subscribes it to the mouse. The file name is only kept.
    ofxGuiGroup* setup(const std::string& name = "", const std::string& filename = "settings.xml", float x = 10,
                       float y = 10);

    // Appends the control below the last one; from now on it gets the mouse only through this group.
    void add(ofxBaseGui* control);
    std::size_t getNumControls() const { return controls_.size(); }
    ofxBaseGui* getControl(std::size_t index) const { return index < controls_.size() ? controls_[index] : nullptr; }
    const std::string& getFileName() const { return filename_; }

    // Moves the group and every control by the same offset.
    void setPosition(float x, float y) override;

    bool mousePressed(ofMouseEventArgs& args) override;
    bool mouseDragged(ofMouseEventArgs& args) override;
    bool mouseReleased(ofMouseEventArgs& args) override;
    bool mouseMoved(ofMouseEventArgs& args) override;
    bool mouseScrolled(ofMouseEventArgs& args) override;

    // Lays the controls out again after one of them changed size.
    void sizeChangedCB() override;

protected:
    void generateDraw() override;
    void render() override;
    bool setValue(float x, float y, bool press) override;
    // The header band: the group's width and headerHeight_ high, one pixel below its top.
    ofRectangle headerRect() const { return ofRectangle(rect_.x, rect_.y + 1, rect_.width, headerHeight_); }
    // Hands the event to the controls in order, until one uses it up; true if one did.
    bool passToControls(bool (ofxBaseGui::*handler)(ofMouseEventArgs&), ofMouseEventArgs& args);

    std::vector<ofxBaseGui*> controls_;  // in the order added; not owned
    float headerHeight_ = 0.0f;          // px, the header band's height
    float spacing_ = 0.0f;               // px between entries
    float bottomSpacing_ = 0.0f;         // px below the last entry inside the border
    std::string filename_;               // kept for the caller; never read or written

private:
    ofPath background_;
    ofPath header_;
    ofMesh nameMesh_;
};
