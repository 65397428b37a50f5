// A copy of the pixels a frame starts with when it starts with its clear and then a background gradient
// (ofGLFrameBuilder::Batch::background), kept in an offscreen texture: the frames after it that start
// with the same two batches copy those pixels to the window instead of drawing both again. On software GL
// the gradient costs a full fragment shader run for every pixel of the window, about a third of a core at
// 60 frames a second; the copy is one memcpy. Main thread only, with the window's GL context current.
#pragma once

#include <vector>

#include "ofGLFrameBuilder.h"

class ofGLBackgroundCache {
public:
    using Batch = ofGLFrameBuilder::Batch;
    using FrameSize = ofGLFrameBuilder::FrameSize;

    ofGLBackgroundCache() = default;
    ~ofGLBackgroundCache();
    ofGLBackgroundCache(const ofGLBackgroundCache&) = delete;
    ofGLBackgroundCache& operator=(const ofGLBackgroundCache&) = delete;

    // Copies the pixels kept for this clear and background to the window's back buffer. False, and
    // nothing drawn, when they are not the ones kept.
    bool draw(const Batch& clear, const Batch& background, const FrameSize& size) const;
    // Right after the clear and the background were drawn to the window's back buffer: keeps a copy of its
    // pixels once the same two batches started two frames in a row, so that a background that changes
    // every frame is never copied.
    void offer(const Batch& clear, const Batch& background, const FrameSize& size);

private:
    // What the pixels depend on: the framebuffer, the clear colour, and the background's triangles with
    // their blending (the background's program is always the same).
    struct Key {
        bool valid = false;
        FrameSize size;
        ofColor clear;
        ofBlendMode blend = OF_BLENDMODE_ALPHA;
        std::vector<ofGLFrameBuilder::Vertex> vertices;

        bool is(const Batch& c, const Batch& b, const FrameSize& s) const;
        void set(const Batch& c, const Batch& b, const FrameSize& s);
    };
    // Copies the bound read framebuffer to the bound draw framebuffer, upside down in GL's terms: Mesa
    // keeps a window's rows top first and a texture's bottom first, so that is a plain copy of memory, and
    // the copy back undoes it in any GL.
    void copy() const;

    Key kept_;  // of the pixels in the texture
    Key seen_;  // of the last frame that started with a clear and a background
    unsigned framebuffer_ = 0;
    unsigned texture_ = 0;
    int width_ = 0, height_ = 0;  // of the texture
    bool failed_ = false;         // GL could not make a framebuffer of this size
};
