// The offscreen colour and stencil framebuffer of stencil fills (see ofGLStencilTarget.h). Main thread
// only, with the window's GL context current.
#include "ofGLStencilTarget.h"

#include <epoxy/gl.h>

#include "ofLog.h"

ofGLStencilTarget::~ofGLStencilTarget() {
    abandon();
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
}

bool ofGLStencilTarget::enter(int width, int height) {
    if (active_) return true;
    if (width <= 0 || height <= 0 || (failed_ && width == width_ && height == height_)) return false;
    if (!framebuffer_) {
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depthStencil_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (width != width_ || height != height_) {
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
        width_ = width;
        height_ = height;
        failed_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE;
        if (failed_)
            ofLogError("ofGLRenderer") << "no " << width << "x" << height
                                       << " stencil framebuffer: polygons that need the stencil are left out";
    }
    if (failed_) {  // tried again at another size
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    // Mesa keeps a window's rows top first and a framebuffer object's bottom first, and rasterizes both in
    // its own top-first rows: with the upper-left clip origin (and the viewport mirrored, see the
    // renderer) a triangle here covers the pixels, with the same tie rule and the same interpolation, that
    // it covers in the window. The target then holds the window's picture upside down.
    topRowFirst_ = epoxy_has_gl_extension("GL_ARB_clip_control");
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    copy(topRowFirst_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (topRowFirst_) glClipControl(GL_UPPER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    active_ = true;
    return true;
}

void ofGLStencilTarget::copy(bool flip) const {
    glBlitFramebuffer(0, 0, width_, height_, 0, flip ? height_ : 0, width_, flip ? 0 : height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
}

void ofGLStencilTarget::leave() {
    if (!active_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    copy(topRowFirst_);
    abandon();
}

void ofGLStencilTarget::abandon() {
    if (!active_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (topRowFirst_) glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    active_ = false;
    topRowFirst_ = false;
}
