// The renderer interface behind every drawing call. It owns the drawing style, which persists from
// call to call and from frame to frame. This base class keeps the style and the shape being built and
// draws nothing; the recording renderer and the OpenGL renderer derive from it.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "ofColor.h"
#include "ofGraphicsConstants.h"
#include "ofStyle.h"
#include "ofVec2f.h"

class ofMesh;
class ofPath;

class ofBaseRenderer {
public:
    virtual ~ofBaseRenderer() = default;

    const ofStyle& getStyle() const { return style_; }

    // What ofSetColor and ofVertex call, inline: a long curve makes both calls once per value. A colour
    // that is current already changes nothing, and a vertex goes straight to the shape, without a virtual
    // call, unless the renderer sees every call (the recording renderer). Whatever needs a call (growing
    // the shape, a renderer that sees every call) is in vertexSlow, which takes the coordinates by value:
    // a call that took them by reference would make the compiler store them to the stack every time.
    void setColorCall(const ofColor& color) {
        if (seesEveryCall_ || color != style_.color) setColor(color);
    }
    void vertexCall(float x, float y) {
        if (!seesEveryCall_ && shape_.size() != shape_.capacity())
            shape_.emplace_back(x, y);
        else
            vertexSlow(x, y);
    }

    // Style.
    virtual void setColor(const ofColor& color) { style_.color = color; }
    virtual void setLineWidth(float width) { style_.lineWidth = width; }
    virtual void setFillMode(ofFillFlag fill) { style_.bFill = fill; }
    virtual void setBlendMode(ofBlendMode mode) { style_.blendingMode = mode; }

    // ofBackground: sets the colour frames are cleared to, and clears once.
    virtual void background(const ofColor& color) { style_.bgColor = color; }

    // Primitives, in window pixels with the origin at the top left.
    virtual void drawLine(float x1, float y1, float x2, float y2);
    // Spanned by (x, y) and (x + w, y + h) without reordering, so a negative size extends left or up.
    virtual void drawRectangle(float x, float y, float w, float h);
    virtual void beginShape() { shape_.clear(); }
    virtual void vertex(float x, float y) { shape_.emplace_back(x, y); }
    // Closes the polygon of the shape's vertices and fills it by the even-odd rule in the current colour.
    virtual void endShape(bool close);
    // Text in the 8x14 bitmap font, the baseline at y: 8 px per byte from 32 to 127, other bytes skipped.
    virtual void drawBitmapString(const std::string& text, float x, float y);
    virtual void drawBackgroundGradient(const ofColor& start, const ofColor& end, ofGradientMode mode);
    virtual void draw(const ofPath& path);
    virtual void draw(const ofMesh& mesh);
    virtual void bindBitmapFontTexture() {}
    virtual void unbindBitmapFontTexture() {}

    // Frame bracket, called by the runner: beginFrame clears to the background colour.
    virtual void beginFrame(int width, int height) {
        (void)width;
        (void)height;
    }
    virtual void endFrame() {}

private:
    void vertexSlow(float x, float y);  // vertexCall's path through a call

protected:
    // For a renderer that overrides setColor or vertex with more than keeping the style and the shape.
    void seeEveryCall() { seesEveryCall_ = true; }

    // The polygon an ofEndShape fills; derived renderers draw it.
    virtual void drawPolygon(const std::vector<ofVec2f>& vertices) { (void)vertices; }

    std::vector<ofVec2f> shape_;  // vertices since the last beginShape

private:
    ofStyle style_;
    bool seesEveryCall_ = false;
};
