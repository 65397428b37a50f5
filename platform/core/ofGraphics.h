// The toolkit's drawing calls: thin free functions over the current renderer.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "ofBaseRenderer.h"
#include "ofColor.h"
#include "ofGraphicsConstants.h"
#include "ofRectangle.h"
#include "ofStyle.h"

// The renderer the drawing calls go to. Until one is set, a renderer that keeps the style and draws nothing.
void ofSetCurrentRenderer(std::shared_ptr<ofBaseRenderer> renderer);
std::shared_ptr<ofBaseRenderer> ofGetCurrentRenderer();

namespace ofGraphicsDetail {
// The current renderer as the inline calls below reach it; set by ofSetCurrentRenderer, null until then.
inline ofBaseRenderer* current = nullptr;
ofBaseRenderer& fallback();  // the renderer that draws nothing, made on first use
inline ofBaseRenderer& renderer() { return current ? *current : fallback(); }
// The calls below before a renderer is set. Out of line, so that the inline calls keep their arguments
// in registers: a value live across a call would be stored to the stack and read back every time.
void setColorFallback(const ofColor& color);
void vertexFallback(float x, float y);
}  // namespace ofGraphicsDetail

void ofSetColor(int r, int g, int b);  // alpha 255
void ofSetColor(int r, int g, int b, int a);
// With the colour's own alpha. Inline, as a curve calls it once per value.
inline void ofSetColor(const ofColor& color) {
    if (ofBaseRenderer* r = ofGraphicsDetail::current)
        r->setColorCall(color);
    else
        ofGraphicsDetail::setColorFallback(color);
}
void ofSetColor(int gray);
void ofSetLineWidth(float width);
void ofFill();
void ofNoFill();

void ofDrawLine(float x1, float y1, float x2, float y2);
void ofDrawRectangle(const ofRectangle& rect);
void ofDrawRectangle(float x, float y, float w, float h);

void ofBeginShape();
inline void ofVertex(float x, float y) {
    if (ofBaseRenderer* r = ofGraphicsDetail::current)
        r->vertexCall(x, y);
    else
        ofGraphicsDetail::vertexFallback(x, y);
}
void ofEndShape(bool close = false);

void ofDrawBitmapString(const std::string& text, float x, float y, float z = 0.0f);

void ofBackground(int r, int g, int b, int a = 255);
void ofBackground(const ofColor& color);
void ofBackgroundGradient(const ofColor& start, const ofColor& end, ofGradientMode mode = OF_GRADIENT_CIRCULAR);

ofStyle ofGetStyle();
void ofEnableAlphaBlending();
void ofDisableAlphaBlending();
void ofEnableBlendMode(ofBlendMode mode);
void ofDisableBlendMode();
