// The OpenGL renderer's shader programs: one vertex shader and two fragment shaders. PLAIN takes the
// vertex colour as it is; MASKED first looks up one texel of the mask texture, which holds the font atlas
// and the column heights of the frame's x-monotone polygons, and keeps the fragment only where the texel
// says so. Software GL runs every branch of a shader for every fragment, so the masked shader has no
// branch and one texture fetch, and the full-window gradient takes the plain one.
// Main thread only, with the window's GL context current.
#pragma once

class ofGLPrograms {
public:
    enum Program { PLAIN = 0, MASKED = 1, COUNT = 2 };
    static constexpr int kMaskUnit = 0;  // texture unit of the mask texture
    static constexpr int kMaskAtlasTexels = 14464;  // where the column rows start: 113 rows of 128 texels

    // Needs a current OpenGL 3.3 core context.
    ofGLPrograms();
    ~ofGLPrograms();
    ofGLPrograms(const ofGLPrograms&) = delete;
    ofGLPrograms& operator=(const ofGLPrograms&) = delete;

    // False when a shader could not be built.
    bool isReady() const { return programs_[PLAIN] && programs_[MASKED]; }

    // Makes the program current with the frame's size: window pixels for the coordinates, framebuffer
    // pixels for gl_FragCoord.
    void use(Program program, float width, float height, float fbHeight, int fbWidth);

private:
    unsigned programs_[COUNT] = {};
    int viewportLoc_[COUNT] = {-1, -1};
    int fbHeightLoc_ = -1;  // of the MASKED program
    int fbWidthLoc_ = -1;
};
