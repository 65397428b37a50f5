// The drawing calls forwarded to the current renderer, and the renderer that draws nothing. Main thread only.
#include "ofGraphics.h"

namespace {
// The current renderer's owner; ofGraphicsDetail::current is its raw pointer.
std::shared_ptr<ofBaseRenderer>& currentRenderer() {
    // Built on the first call, so drawing from another static's constructor already finds a
    // renderer. The owner is non-null from the start, and ofSetCurrentRenderer keeps it so.
    static std::shared_ptr<ofBaseRenderer> renderer = std::make_shared<ofBaseRenderer>();
    return renderer;
}

// Looked up again for each call: a reference kept across ofSetCurrentRenderer could outlive the
// renderer it names.
ofBaseRenderer& r() { return ofGraphicsDetail::renderer(); }

// Clamps before narrowing: 300 gives 255 and -5 gives 0, where the bare cast would wrap 300 round
// to 44.
unsigned char channel(int v) { return static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v)); }
}  // namespace

ofBaseRenderer& ofGraphicsDetail::fallback() {
    ofBaseRenderer& r = *currentRenderer();
    // Storing the pointer makes this a one-time detour; later calls find current set and skip the
    // fallback.
    current = &r;
    return r;
}

void ofGraphicsDetail::setColorFallback(const ofColor& color) { fallback().setColorCall(color); }
void ofGraphicsDetail::vertexFallback(float x, float y) { fallback().vertexCall(x, y); }

void ofSetCurrentRenderer(std::shared_ptr<ofBaseRenderer> renderer) {
    // Null installs a fresh ofBaseRenderer, so the owner can be dereferenced without a test.
    currentRenderer() = renderer ? std::move(renderer) : std::make_shared<ofBaseRenderer>();
    // Must follow the assignment above, which may destroy the previous renderer while current
    // still points at it.
    ofGraphicsDetail::current = currentRenderer().get();
}

// Hands out shared ownership, so a renderer in use by the caller survives being replaced
// meanwhile.
std::shared_ptr<ofBaseRenderer> ofGetCurrentRenderer() { return currentRenderer(); }

void ofSetColor(int red, int green, int blue) { ofSetColor(red, green, blue, 255); }
void ofSetColor(int red, int green, int blue, int alpha) {
    r().setColorCall(ofColor(channel(red), channel(green), channel(blue), channel(alpha)));
}
void ofSetColor(int gray) { ofSetColor(gray, gray, gray, 255); }
void ofSetLineWidth(float width) { r().setLineWidth(width); }
void ofFill() { r().setFillMode(OF_FILLED); }
void ofNoFill() { r().setFillMode(OF_OUTLINE); }

void ofDrawLine(float x1, float y1, float x2, float y2) { r().drawLine(x1, y1, x2, y2); }
void ofDrawRectangle(const ofRectangle& rect) { r().drawRectangle(rect.x, rect.y, rect.width, rect.height); }
void ofDrawRectangle(float x, float y, float w, float h) { r().drawRectangle(x, y, w, h); }

void ofBeginShape() { r().beginShape(); }
void ofEndShape(bool close) { r().endShape(close); }

void ofDrawBitmapString(const std::string& text, float x, float y, float) { r().drawBitmapString(text, x, y); }

void ofBackground(int red, int green, int blue, int alpha) {
    r().background(ofColor(channel(red), channel(green), channel(blue), channel(alpha)));
}
void ofBackground(const ofColor& color) { r().background(color); }
void ofBackgroundGradient(const ofColor& start, const ofColor& end, ofGradientMode mode) {
    r().drawBackgroundGradient(start, end, mode);
}

ofStyle ofGetStyle() { return r().getStyle(); }
void ofEnableAlphaBlending() { r().setBlendMode(OF_BLENDMODE_ALPHA); }
// Switches off whichever mode is in force, not just alpha: after
// ofEnableBlendMode(OF_BLENDMODE_ADD) it leaves OF_BLENDMODE_DISABLED. No earlier mode is
// restored.
void ofDisableAlphaBlending() { r().setBlendMode(OF_BLENDMODE_DISABLED); }
void ofEnableBlendMode(ofBlendMode mode) { r().setBlendMode(mode); }
void ofDisableBlendMode() { r().setBlendMode(OF_BLENDMODE_DISABLED); }
