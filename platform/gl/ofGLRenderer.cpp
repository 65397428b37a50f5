// The OpenGL renderer: the drawing calls go to the frame builder in the current style, and its chunks go
// to GL here (the Submitter: buffers, uploads, blend and stencil state, draw calls). Main thread only,
// with the window's GL context current.
#include "ofGLRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <functional>
#include <utility>

#include "ofGLBackgroundCache.h"
#include "ofGLClipSpace.h"
#include "ofGLFrameBuilder.h"
#include "ofGLPrograms.h"
#include "ofGLStencilTarget.h"

using Batch = ofGLFrameBuilder::Batch;
using BatchKind = ofGLFrameBuilder::BatchKind;
using Chunk = ofGLFrameBuilder::Chunk;
using Vertex = ofGLFrameBuilder::Vertex;

class ofGLRenderer::Submitter {
public:
    Submitter();
    ~Submitter();
    Submitter(const Submitter&) = delete;
    Submitter& operator=(const Submitter&) = delete;

    bool isReady() const { return programs_.isReady(); }
    int maxMaskTexels() const { return maxMaskTexels_; }
    void setCancelCheck(std::function<bool()> cancelled) { cancelled_ = std::move(cancelled); }
    void beginFrame();
    // Draws the chunk's batches with its mask and vertices, and flushes unless the frame ends with it.
    // From the third chunk of a frame on, first waits until the chunk two before it is drawn; once the
    // cancel check ends a wait, the rest of the frame is left out.
    void send(const Chunk& chunk, FrameStats& stats);

private:
    // Chunks of a frame that may wait for the rasterizer at once: each takes a mask buffer and, when
    // handed on before the frame's end, leaves a fence in its slot. Chunk k uses slot k % kChunksInFlight.
    static constexpr int kChunksInFlight = 2;
    void applyBlend(ofBlendMode mode, bool opaque);
    // llvmpipe's draw module cuts a draw into pieces of 4,095 vertices, and its setup takes the triangles
    // 2k and 2k + 1 of a piece of whole pairs for a rectangle where they make one. So the vertices
    // [from, to) of a batch are drawn in pieces of at most kMaxDrawVertices that start at an even triangle
    // of the batch (where its quads start), and an odd first or last triangle alone.
    static constexpr std::size_t kMaxDrawVertices = 4092;
    void drawTriangles(const Batch& b, std::size_t from, std::size_t to, FrameStats& stats);
    // Waits until the fence is signalled; false when the cancel check said true first.
    bool wait(GLsync fence) const;
    void deleteFences();

    ofGLPrograms programs_;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    // Mask buffers seen through buffer textures, a fresh store for each chunk: that costs a copy, where an
    // upload to a 2D texture took ten times as long on llvmpipe, and the chunk after does not wait for the
    // rasterizer to finish with this chunk's mask.
    unsigned maskBuffers_[kChunksInFlight] = {};
    unsigned maskTextures_[kChunksInFlight] = {};
    // A heavy frame's chunks may be built faster than the rasterizer draws them, and llvmpipe queues up to
    // 64 scenes: gigabytes, and seconds of raster that an exit cannot cut short. The fences keep at most
    // kChunksInFlight chunks waiting for the rasterizer.
    GLsync fences_[kChunksInFlight] = {};
    std::function<bool()> cancelled_;
    bool dropping_ = false;            // a wait in this frame was cancelled: nothing more of it is drawn
    int maxMaskTexels_ = 65536;        // GL_MAX_TEXTURE_BUFFER_SIZE
    int maxViewport_[2] = {};          // GL_MAX_VIEWPORT_DIMS
    bool stencilClear_ = false;        // the stencil was cleared in this frame
    ofGLStencilTarget stencilTarget_;  // where a frame goes on from its first stencil fill
    ofGLBackgroundCache background_;   // the pixels of a frame's clear and background
};

ofGLRenderer::Submitter::Submitter() {
    if (!programs_.isReady()) return;

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(ofGLPrograms::kPositionLocation);
    glVertexAttribPointer(ofGLPrograms::kPositionLocation, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(ofGLPrograms::kColorLocation);
    glVertexAttribPointer(ofGLPrograms::kColorLocation, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(ofGLPrograms::kMaskTexelLocation);
    glVertexAttribPointer(ofGLPrograms::kMaskTexelLocation, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));

    glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &maxMaskTexels_);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport_);
    glGenBuffers(kChunksInFlight, maskBuffers_);
    glGenTextures(kChunksInFlight, maskTextures_);
    glActiveTexture(GL_TEXTURE0 + ofGLPrograms::kMaskUnit);
    for (int i = 0; i < kChunksInFlight; ++i) {
        glBindBuffer(GL_TEXTURE_BUFFER, maskBuffers_[i]);
        glBufferData(GL_TEXTURE_BUFFER, 8, nullptr, GL_STREAM_DRAW);
        glBindTexture(GL_TEXTURE_BUFFER, maskTextures_[i]);
        glTexBuffer(GL_TEXTURE_BUFFER, GL_RG16I, maskBuffers_[i]);
    }
    glBindBuffer(GL_TEXTURE_BUFFER, 0);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
}

ofGLRenderer::Submitter::~Submitter() {
    deleteFences();
    if (maskTextures_[0]) glDeleteTextures(kChunksInFlight, maskTextures_);
    if (maskBuffers_[0]) glDeleteBuffers(kChunksInFlight, maskBuffers_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void ofGLRenderer::Submitter::deleteFences() {
    for (GLsync& f : fences_) {
        if (f) glDeleteSync(f);
        f = nullptr;
    }
}

// The frame before ended with the swap, which finished its drawing: its fences are spent.
void ofGLRenderer::Submitter::beginFrame() {
    stencilTarget_.abandon();  // a frame left unfinished
    stencilClear_ = false;
    dropping_ = false;
    deleteFences();
}

bool ofGLRenderer::Submitter::wait(GLsync fence) const {
    constexpr GLuint64 kSliceNs = 10'000'000;  // the cancel check is asked every 10 ms
    for (;;) {
        const GLenum r = glClientWaitSync(fence, 0, kSliceNs);
        if (r != GL_TIMEOUT_EXPIRED) return true;  // signalled, or the wait failed: no use waiting more
        if (cancelled_ && cancelled_()) return false;
    }
}

// With blending by alpha, an opaque colour replaces what is there: the blend can be left out.
void ofGLRenderer::Submitter::applyBlend(ofBlendMode mode, bool opaque) {
    if (mode == OF_BLENDMODE_DISABLED || (mode == OF_BLENDMODE_ALPHA && opaque)) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    switch (mode) {
        case OF_BLENDMODE_ADD: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
        case OF_BLENDMODE_SUBTRACT:
            glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        case OF_BLENDMODE_MULTIPLY: glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA); break;
        case OF_BLENDMODE_SCREEN: glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE); break;
        default: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    }
}

void ofGLRenderer::Submitter::drawTriangles(const Batch& b, std::size_t from, std::size_t to, FrameStats& stats) {
    const auto draw = [&](std::size_t first, std::size_t count) {
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first + first), static_cast<GLsizei>(count));
        ++stats.drawCalls;
    };
    if (from % 6 == 3 && from < to) {
        draw(from, 3);
        from += 3;
    }
    while (to - from >= 6) {
        const std::size_t count = std::min(kMaxDrawVertices, (to - from) / 6 * 6);
        draw(from, count);
        from += count;
    }
    if (from < to) draw(from, to - from);
}

void ofGLRenderer::Submitter::send(const Chunk& chunk, FrameStats& stats) {
    assert(chunk.index >= 0 && "one endFrame for every beginFrame");
    if (!isReady()) {
        stats.vertices += chunk.vertices;
        return;
    }
    if (dropping_ || (chunk.begin == chunk.end && !chunk.last)) return;
    const int slot = chunk.index % kChunksInFlight;
    GLsync& fence = fences_[slot];
    if (fence) {
        const bool drawn = wait(fence);
        glDeleteSync(fence);
        fence = nullptr;
        if (!drawn) {
            dropping_ = true;
            return;
        }
    }
    stats.vertices += chunk.vertices;
    ++stats.chunks;

    const ofGLFrameBuilder::FrameSize& size = chunk.size;
    const ofGLClipSpace clip = ofGLClipSpaceFor(size, maxViewport_[0], maxViewport_[1]);
    // In the stencil target GL's y runs down (ofGLStencilTarget::topRowFirst): the viewport's corner is
    // mirrored there, so that each vertex lands where it lands in the window, to the bit.
    const auto applyViewport = [&] {
        const int y =
            stencilTarget_.topRowFirst() ? size.fbHeight - clip.viewportY - clip.viewportHeight : clip.viewportY;
        glViewport(clip.viewportX, y, clip.viewportWidth, clip.viewportHeight);
    };
    applyViewport();
    if (chunk.masked) {
        glBindBuffer(GL_TEXTURE_BUFFER, maskBuffers_[slot]);
        glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(chunk.maskValues * sizeof(*chunk.mask)), chunk.mask,
                     GL_STREAM_DRAW);
        glBindBuffer(GL_TEXTURE_BUFFER, 0);
        glActiveTexture(GL_TEXTURE0 + ofGLPrograms::kMaskUnit);
        glBindTexture(GL_TEXTURE_BUFFER, maskTextures_[slot]);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // A fresh store for every chunk: the driver need not wait for earlier draws to finish with it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(chunk.vertices * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    for (const Batch* b = chunk.begin; b != chunk.end; ++b) {
        if (!b->vertices.empty())
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(b->first * sizeof(Vertex)),
                            static_cast<GLsizeiptr>(b->vertices.size() * sizeof(Vertex)), b->vertices.data());
    }

    // A frame that starts with its clear and a background takes their pixels from the copy kept of them
    // where it can, or else draws them and offers the copy. Of clears one after another only the last
    // counts.
    const Batch* from = chunk.begin;
    const Batch* offerAfter = nullptr;
    if (chunk.index == 0 && from != chunk.end && from->kind == BatchKind::CLEAR) {
        const Batch* clear = from;
        while (clear + 1 != chunk.end && clear[1].kind == BatchKind::CLEAR) ++clear;
        if (clear + 1 != chunk.end && clear[1].background) {
            if (background_.draw(*clear, clear[1], size))
                from = clear + 2;
            else
                offerAfter = clear + 1;
        }
    }
    bool programSet = false;
    ofGLFrameBuilder::Program program = ofGLFrameBuilder::Program::PLAIN;
    for (const Batch* pb = from; pb != chunk.end; ++pb) {
        const Batch& b = *pb;
        if (b.kind == BatchKind::CLEAR) {
            glDisable(GL_STENCIL_TEST);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(b.clearColor.r / 255.0f, b.clearColor.g / 255.0f, b.clearColor.b / 255.0f,
                         b.clearColor.a / 255.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            continue;
        }
        if (b.vertices.empty()) continue;
        std::size_t opaqueHead = 0;  // leading vertices drawn without blending
        switch (b.kind) {
            case BatchKind::STENCIL_FAN:
                // The window has no stencil buffer: the frame goes on in the stencil target. Where GL
                // cannot make one, the polygon is left out.
                if (!stencilTarget_.active()) {
                    if (!stencilTarget_.enter(size.fbWidth, size.fbHeight)) continue;
                    applyViewport();
                    programSet = false;  // the MASKED program's rows count the other way there
                }
                // The stencil is cleared only in frames that fill through it: with a packed depth and
                // stencil buffer a stencil clear rewrites every pixel. Every cover pass zeroes the bits its
                // fan set, so a clear at the first fan is as good as one at every background.
                if (!stencilClear_) {
                    glDisable(GL_STENCIL_TEST);
                    glStencilMask(0xff);
                    glClearStencil(0);
                    glClear(GL_STENCIL_BUFFER_BIT);
                    stencilClear_ = true;
                }
                glEnable(GL_STENCIL_TEST);
                glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
                glStencilMask(0x01);
                glStencilFunc(GL_ALWAYS, 0, 0x01);
                glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
                break;
            case BatchKind::STENCIL_COVER:
                if (!stencilTarget_.active()) continue;
                glEnable(GL_STENCIL_TEST);
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                glStencilMask(0x01);
                glStencilFunc(GL_NOTEQUAL, 0, 0x01);
                glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
                applyBlend(b.blend, b.opaque);
                break;
            default:
                glDisable(GL_STENCIL_TEST);
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                // A batch that turns translucent part way (the graphs' rows, then the translucent menus)
                // draws its opaque triangles before that without blending: a blended fragment costs
                // software GL a read of the framebuffer, and blending alpha 255 changes nothing.
                if (!b.opaque && b.blend == OF_BLENDMODE_ALPHA) opaqueHead = b.firstTranslucent;
                applyBlend(b.blend, b.opaque || opaqueHead > 0);
                break;
        }
        if (!programSet || program != b.program) {
            programs_.use(b.program, size, clip, stencilTarget_.topRowFirst());
            program = b.program;
            programSet = true;
        }
        if (opaqueHead > 0) {
            drawTriangles(b, 0, opaqueHead, stats);
            applyBlend(b.blend, false);
        }
        drawTriangles(b, opaqueHead, b.vertices.size(), stats);
        if (pb == offerAfter) background_.offer(pb[-1], b, size);
    }
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (chunk.last) stencilTarget_.leave();
    // Starts the rasterizer on this chunk while the next is built; the swap ends the last one.
    if (!chunk.last) {
        fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
    }
}

// ---- the drawing calls, in the current style ----

ofGLRenderer::ofGLRenderer()
    : gl_(std::make_unique<Submitter>()),
      frame_(std::make_unique<ofGLFrameBuilder>([this](const Chunk& chunk) { gl_->send(chunk, stats_); })) {
    frame_->setMaxMaskTexels(gl_->maxMaskTexels());
}

ofGLRenderer::~ofGLRenderer() = default;

bool ofGLRenderer::isReady() const { return gl_->isReady(); }
void ofGLRenderer::setPixelScale(float scale) { frame_->setPixelScale(scale); }
void ofGLRenderer::setPolygonPath(PolygonPath path) { frame_->setPolygonPath(path); }

void ofGLRenderer::setCancelCheck(std::function<bool()> cancelled) {
    frame_->setCancelCheck(cancelled);
    gl_->setCancelCheck(std::move(cancelled));
}

void ofGLRenderer::background(const ofColor& color) {
    ofBaseRenderer::background(color);
    frame_->background(getStyle());
}

void ofGLRenderer::drawLine(float x1, float y1, float x2, float y2) { frame_->drawLine(x1, y1, x2, y2, getStyle()); }

void ofGLRenderer::drawRectangle(float x, float y, float w, float h) { frame_->drawRectangle(x, y, w, h, getStyle()); }

void ofGLRenderer::drawBitmapString(const std::string& text, float x, float y) {
    frame_->drawBitmapString(text, x, y, getStyle());
}

void ofGLRenderer::drawBackgroundGradient(const ofColor& start, const ofColor& end, ofGradientMode mode) {
    frame_->drawBackgroundGradient(start, end, mode, getStyle());
}

void ofGLRenderer::draw(const ofPath& path) { frame_->draw(path, getStyle()); }
void ofGLRenderer::draw(const ofMesh& mesh) { frame_->draw(mesh, fontBound_, getStyle()); }
void ofGLRenderer::drawPolygon(const std::vector<ofVec2f>& outline) { frame_->drawPolygon(outline, getStyle()); }
void ofGLRenderer::endShape(bool) {
    frame_->takePolygon(shape_, getStyle());
    shape_.clear();
}

void ofGLRenderer::beginFrame(int width, int height) {
    stats_ = FrameStats{};
    gl_->beginFrame();
    frame_->beginFrame(width, height, getStyle());
}

void ofGLRenderer::endFrame() { frame_->endFrame(); }
