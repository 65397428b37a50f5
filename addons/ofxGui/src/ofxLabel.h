// A line of text: the label's name, a colon and a blank, then its value. It takes no mouse input.
// Main thread only.
#pragma once

#include <string>

#include "ofParameter.h"
#include "ofPath.h"
#include "ofxBaseGui.h"

class ofxLabel : public ofxBaseGui {
public:
    ofxLabel() { redrawOnChange(value_); }
    ~ofxLabel() override { stopRedrawOnChange(value_); }

    ofxLabel* setup(const std::string& name, const std::string& value, float width = static_cast<float>(defaultWidth),
                    float height = static_cast<float>(defaultHeight));

    operator const std::string&() const { return value_.get(); }  // NOLINT: reads like the value
    ofxLabel& operator=(const std::string& value);
    // What the label shows: "name: value".
    std::string getText() const { return name_ + ": " + value_.get(); }

protected:
    void generateDraw() override;
    void render() override;
    bool setValue(float, float, bool) override { return false; }

private:
    ofParameter<std::string> value_;
    ofPath background_;
    ofMesh textMesh_;
};
