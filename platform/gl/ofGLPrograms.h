// The OpenGL renderer's shader programs: one vertex shader (built twice: MASKED's varyings are interpolated
// without the perspective divide, the others' with it) and three fragment shaders. PLAIN takes the vertex
// colour as it is; MASKED first looks up one texel of the mask texture, which holds the font atlas and the
// column heights of the frame's x-monotone polygons, and keeps the fragment only where the texel says so;
// SMOOTH takes colours interpolated across a triangle, in a form that llvmpipe's 8-bit path (which PLAIN
// may take) does not take. Software GL runs every branch of a shader for every fragment, so the masked
// shader has no branch and one texture fetch, and the full-window gradient takes the smooth one. The
// shaders' numbers (attribute locations, the mask's layout) come from the C++ constants they must agree
// with.
// Main thread only, with the window's GL context current.
#pragma once

#include "ofGLClipSpace.h"
#include "ofGLFrameBuilder.h"

class ofGLPrograms {
public:
    using Program = ofGLFrameBuilder::Program;
    using FrameSize = ofGLFrameBuilder::FrameSize;
    static constexpr int kMaskUnit = 0;  // texture unit of the mask texture
    // Vertex attributes, as laid out by ofGLFrameBuilder::Vertex.
    static constexpr int kPositionLocation = 0;   // x, y
    static constexpr int kColorLocation = 1;      // r, g, b, a
    static constexpr int kMaskTexelLocation = 2;  // u, v

    // Needs a current OpenGL 3.3 core context.
    ofGLPrograms();
    ~ofGLPrograms();
    ofGLPrograms(const ofGLPrograms&) = delete;
    ofGLPrograms& operator=(const ofGLPrograms&) = delete;

    // False when a shader could not be built.
    bool isReady() const { return programs_[0] && programs_[1] && programs_[2]; }

    // Makes the program current for a frame of that size: window pixels for the coordinates, taken to
    // clip space as clip says, framebuffer pixels for gl_FragCoord. topRowFirst: the framebuffer drawn to
    // is drawn with the upper-left clip origin, its gl_FragCoord.y counting down (ofGLStencilTarget).
    void use(Program program, const FrameSize& size, const ofGLClipSpace& clip, bool topRowFirst);

private:
    static constexpr int kCount = 3;  // one per Program
    unsigned programs_[kCount] = {};
    int clipLoc_[kCount] = {-1, -1, -1};
    int rowYLoc_ = -1;  // of the MASKED program
    int fbWidthLoc_ = -1;
};
