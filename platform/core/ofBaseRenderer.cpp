// The base renderer's primitives, which draw nothing; ofEndShape's polygon handed to drawPolygon. Main thread only.
#include "ofBaseRenderer.h"

#include "ofMesh.h"
#include "ofPath.h"

void ofBaseRenderer::drawLine(float, float, float, float) {}
void ofBaseRenderer::drawRectangle(float, float, float, float) {}
void ofBaseRenderer::drawBitmapString(const std::string&, float, float) {}
void ofBaseRenderer::drawBackgroundGradient(const ofColor&, const ofColor&, ofGradientMode) {}
void ofBaseRenderer::draw(const ofPath&) {}
void ofBaseRenderer::draw(const ofMesh&) {}

void ofBaseRenderer::endShape(bool) {
    drawPolygon(shape_);
    shape_.clear();
}

void ofBaseRenderer::vertexSlow(float x, float y) {
    if (seesEveryCall_)
        vertex(x, y);
    else
        shape_.emplace_back(x, y);
}
