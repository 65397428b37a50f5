// The copy of a frame's clear and background (see ofGLBackgroundCache.h). Main thread only, with the
// window's GL context current.
#include "ofGLBackgroundCache.h"

#include <epoxy/gl.h>

#include <cstring>

#include "ofLog.h"

namespace {

using Vertex = ofGLFrameBuilder::Vertex;
// Vertices are compared as bytes: the same bits draw the same pixels.
static_assert(sizeof(Vertex) == 4 * sizeof(float) + 4, "a vertex has no padding");

bool sameSize(const ofGLFrameBuilder::FrameSize& a, const ofGLFrameBuilder::FrameSize& b) {
    return a.width == b.width && a.height == b.height && a.fbWidth == b.fbWidth && a.fbHeight == b.fbHeight;
}

}  // namespace

// A key that was never set matches nothing, because valid is tested first. The vertex counts are
// compared before the bytes, so memcmp stays inside both vectors.
bool ofGLBackgroundCache::Key::is(const Batch& c, const Batch& b, const FrameSize& s) const {
    return valid && sameSize(size, s) && clear == c.clearColor && blend == b.blend &&
           vertices.size() == b.vertices.size() &&
           std::memcmp(vertices.data(), b.vertices.data(), vertices.size() * sizeof(Vertex)) == 0;
}

void ofGLBackgroundCache::Key::set(const Batch& c, const Batch& b, const FrameSize& s) {
    valid = true;
    size = s;
    clear = c.clearColor;
    blend = b.blend;
    vertices = b.vertices;
}

ofGLBackgroundCache::~ofGLBackgroundCache() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
}

void ofGLBackgroundCache::copy() const {
    // The destination's y runs from height_ down to 0: with a height of 600, row 0 lands in row
    // 599, and a second copy puts it back in row 0.
    glBlitFramebuffer(0, 0, width_, height_, 0, height_, width_, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

bool ofGLBackgroundCache::draw(const Batch& clear, const Batch& background, const FrameSize& size) const {
    // A match also means that width_ and height_ fit this frame, as offer() clears kept_ before it
    // resizes the texture.
    if (!kept_.is(clear, background, size)) return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    copy();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void ofGLBackgroundCache::offer(const Batch& clear, const Batch& background, const FrameSize& size) {
    if (kept_.is(clear, background, size)) return;
    // With nothing kept yet, the first frame of a pair only leaves its key here, the second makes
    // the copy, and draw() can serve the third.
    if (!seen_.is(clear, background, size)) {
        seen_.set(clear, background, size);
        return;
    }
    if (size.fbWidth <= 0 || size.fbHeight <= 0) return;
    // A size that failed is not tried again until another size has been.
    if (failed_ && size.fbWidth == width_ && size.fbHeight == height_) return;
    if (!framebuffer_) {
        glGenFramebuffers(1, &framebuffer_);
        glGenTextures(1, &texture_);
    }
    // The texture's pixels are about to be replaced, so the old key must stop matching even if the
    // steps below fail.
    kept_.valid = false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (size.fbWidth != width_ || size.fbHeight != height_) {
        // An unsized format given BGRA bytes: Mesa then picks the window's own layout, which it copies
        // with a memcpy where another layout takes a shader.
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.fbWidth, size.fbHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        // Recorded on failure too, since the check for a failed size compares against them.
        width_ = size.fbWidth;
        height_ = size.fbHeight;
        failed_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE;
        if (failed_)
            ofLogWarning("ofGLRenderer") << "no " << width_ << "x" << height_
                                         << " framebuffer for the background: it is drawn every frame";
    }
    if (!failed_) {
        // Only the read side moves to the window; the draw side stays on framebuffer_, bound
        // above.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        copy();
        // seen_ equals this frame's key here, or the function would have returned earlier.
        kept_ = seen_;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
