// The offscreen colour and stencil framebuffer that a frame moves to at its first stencil fill. The
// window has no stencil (nor depth) buffer: without one, Mesa's llvmpipe draws rectangles and whole tiles
// by its fast paths, and a stencil clear there rewrote every pixel. A frame that fills a polygon through
// the stencil copies what it has drawn into this target, draws the rest there, and at its end copies the
// target back to the window: what it draws has the pixels it has in the window (a pixel test compares
// them). Main thread only, with the window's GL context current.
#pragma once

class ofGLStencilTarget {
public:
    ofGLStencilTarget() = default;
    ~ofGLStencilTarget();
    ofGLStencilTarget(const ofGLStencilTarget&) = delete;
    ofGLStencilTarget& operator=(const ofGLStencilTarget&) = delete;

    // Copies the window's back buffer (width x height framebuffer pixels) into the target and makes it
    // the framebuffer drawn to. False when GL cannot make the target; the window stays the one drawn to.
    bool enter(int width, int height);
    bool active() const { return active_; }
    // The target is drawn to with the upper-left clip origin: GL's y runs down in it, and the viewport's
    // corner is to be mirrored (GL_ARB_clip_control; without it, the target is drawn as any framebuffer).
    bool topRowFirst() const { return topRowFirst_; }
    // Copies the target to the window's back buffer and draws to the window again.
    void leave();
    // Draws to the window again without copying: for a frame left unfinished.
    void abandon();

private:
    // Copies the bound read framebuffer to the bound draw framebuffer, upside down where flip.
    void copy(bool flip) const;

    unsigned framebuffer_ = 0;
    unsigned color_ = 0;         // renderbuffer, 8 bits a channel
    unsigned depthStencil_ = 0;  // renderbuffer, depth 24 and stencil 8, as the window once had
    int width_ = 0, height_ = 0;
    bool active_ = false;
    bool failed_ = false;  // GL could not make a target of this size
    bool topRowFirst_ = false;
};
