// A headless renderer that records every call with its arguments and the style in force, in order.
// Tests install it with ofSetCurrentRenderer, run draw(), and read the calls back. It is a full
// renderer: the style behaves exactly as on screen (it persists and nothing resets it between frames).
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "ofBaseRenderer.h"
#include "ofMesh.h"
#include "ofPath.h"

struct ofRecordedCall {
    enum Kind {
        SET_COLOR,
        SET_LINE_WIDTH,
        SET_FILL,        // args: {ofFillFlag}
        SET_BLEND_MODE,  // args: {ofBlendMode}
        BACKGROUND,      // color
        LINE,            // args: {x1, y1, x2, y2}
        RECTANGLE,       // args: {x, y, width, height} as given
        BEGIN_SHAPE,
        VERTEX,               // args: {x, y}
        END_SHAPE,            // vertices: the polygon; args: {close}
        BITMAP_STRING,        // text; args: {x, y}
        BACKGROUND_GRADIENT,  // color (start), color2 (end); args: {mode}
        PATH,                 // path
        MESH,                 // mesh
        BIND_FONT_TEXTURE,
        UNBIND_FONT_TEXTURE,
        BEGIN_FRAME,  // args: {width, height}
        END_FRAME,
    };

    Kind kind;
    ofStyle style;  // the style in force when the call was made; for style calls, the style it set
    std::vector<float> args;
    std::vector<ofVec2f> vertices;
    std::string text;
    ofColor color;
    ofColor color2;
    ofPath path;
    ofMesh mesh;
};

// A readable one-line form of a call, for test failure messages.
std::string ofDescribe(const ofRecordedCall& call);

class ofRecordingRenderer : public ofBaseRenderer {
public:
    ofRecordingRenderer() { seeEveryCall(); }

    const std::vector<ofRecordedCall>& calls() const { return calls_; }
    // The calls of one kind, in order.
    std::vector<ofRecordedCall> callsOf(ofRecordedCall::Kind kind) const;
    // The drawing calls only (no style changes, no shape bracket or vertex calls, no frame bracket).
    std::vector<ofRecordedCall> drawCalls() const;
    // Forgets the recorded calls; the style stays as it is.
    void clearCalls() { calls_.clear(); }

    void setColor(const ofColor& color) override;
    void setLineWidth(float width) override;
    void setFillMode(ofFillFlag fill) override;
    void setBlendMode(ofBlendMode mode) override;
    void background(const ofColor& color) override;
    void drawLine(float x1, float y1, float x2, float y2) override;
    void drawRectangle(float x, float y, float w, float h) override;
    void beginShape() override;
    void vertex(float x, float y) override;
    void endShape(bool close) override;
    void drawBitmapString(const std::string& text, float x, float y) override;
    void drawBackgroundGradient(const ofColor& start, const ofColor& end, ofGradientMode mode) override;
    void draw(const ofPath& path) override;
    void draw(const ofMesh& mesh) override;
    void bindBitmapFontTexture() override;
    void unbindBitmapFontTexture() override;
    void beginFrame(int width, int height) override;
    void endFrame() override;

private:
    ofRecordedCall& record(ofRecordedCall::Kind kind, std::vector<float> args = {});

    std::vector<ofRecordedCall> calls_;
};
