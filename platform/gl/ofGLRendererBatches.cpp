// The OpenGL renderer's frame: batching the triangles by state and sending them to GL in chunks.
// Main thread only, with the window's GL context current.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "ofBitmapFont.h"
#include "ofBitmapFontGlyphs.h"
#include "ofGLRenderer.h"

namespace {

// Closed boxes, so that boxes which only touch count as overlapping; a box with a coordinate that is not
// finite overlaps everything.
template <class B>
bool overlap(const B& a, const B& b) {
    return !(a.x1 < b.x0 || b.x1 < a.x0 || a.y1 < b.y0 || b.y1 < a.y0);
}

}  // namespace

ofGLRenderer::Batch& ofGLRenderer::batch(BatchKind kind, Shading shading, const Bounds& bounds) {
    // A pixel wider on each side: the rasterizer snaps vertices, and a pixel centre on a box's edge may
    // be lit by either box.
    Bounds b{bounds.x0 - 1, bounds.y0 - 1, bounds.x1 + 1, bounds.y1 + 1};
    // Where a coordinate is NaN the triangles could lie anywhere.
    if (std::isnan(b.x0) || std::isnan(b.y0) || std::isnan(b.x1) || std::isnan(b.y1))
        b = {-HUGE_VALF, -HUGE_VALF, HUGE_VALF, HUGE_VALF};
    pendingArea_ += std::max(0.0, static_cast<double>(b.x1 - b.x0) * static_cast<double>(b.y1 - b.y0));
    const ofBlendMode blend = getStyle().blendingMode;
    if (kind == BatchKind::DRAW) {
        // Joining an earlier batch draws the new triangles before the batches after it, which changes
        // nothing as long as none of those overlaps them. Stencil passes and clears are never overtaken.
        const std::size_t stop = batchCount_ - std::min(batchCount_ - sent_, kMergeDepth);
        for (std::size_t i = batchCount_; i-- > stop;) {
            Batch& c = batches_[i];
            if (c.kind != BatchKind::DRAW) break;
            if (c.blend == blend && (shading == Shading::PLAIN || c.program == ofGLPrograms::MASKED)) {
                c.bounds = {std::min(c.bounds.x0, b.x0), std::min(c.bounds.y0, b.y0), std::max(c.bounds.x1, b.x1),
                            std::max(c.bounds.y1, b.y1)};
                current_ = &c;
                return c;
            }
            if (overlap(c.bounds, b)) break;
        }
    }
    if (batchCount_ == batches_.size()) batches_.emplace_back();
    Batch& n = batches_[batchCount_++];
    n.kind = kind;
    n.program = shading == Shading::PLAIN ? ofGLPrograms::PLAIN : ofGLPrograms::MASKED;
    n.blend = blend;
    n.opaque = true;
    n.bounds = b;
    n.vertices.clear();
    current_ = &n;
    return n;
}

void ofGLRenderer::vertex(float x, float y, const ofColor& c, float u, float v) {
    current_->vertices.push_back(Vertex{x, y, c.r, c.g, c.b, c.a, u, v});
    current_->opaque = current_->opaque && c.a == 255;
    ++pendingVertices_;
}

void ofGLRenderer::resetMask() {
    heightRows_ = 0;
    const std::size_t atlasFloats = static_cast<std::size_t>(kMaskAtlasTexels) * 2;
    if (mask_.size() >= atlasFloats) {
        mask_.resize(atlasFloats);
        return;
    }
    mask_.assign(atlasFloats, 0.0f);
    const std::vector<unsigned char> atlas = ofBitmapFont::atlasPixels();
    for (int i = 0; i < kMaskAtlasTexels; ++i) {
        // Glyph pixels are set from half intensity on; the row below the atlas keeps everything.
        if (i >= ofBitmapFont::kAtlasWidth * ofBitmapFont::kAtlasHeight || atlas[static_cast<std::size_t>(i)] >= 128) {
            mask_[2 * static_cast<std::size_t>(i)] = -HUGE_VALF;
            mask_[2 * static_cast<std::size_t>(i) + 1] = HUGE_VALF;
        }
    }
}

void ofGLRenderer::beginFrame(int width, int height) {
    width_ = width;
    height_ = height;
    fbWidth_ = static_cast<int>(std::lround(width * pixelScale_));
    fbHeight_ = static_cast<int>(std::lround(height * pixelScale_));
    resetMask();
    stencilClear_ = false;
    batchCount_ = 0;
    sent_ = 0;
    pendingVertices_ = 0;
    pendingArea_ = 0;
    chunk_ = 0;
    stats_ = FrameStats{};
    inFrame_ = true;
    Batch& b = batch(BatchKind::CLEAR, {0, 0, static_cast<float>(width), static_cast<float>(height)});
    b.clearColor = getStyle().bgColor;
}

void ofGLRenderer::endFrame() {
    submit(true);
    inFrame_ = false;
    heavy_ = stats_.vertices >= kHeavyFrameVertices;
}

void ofGLRenderer::maybeSubmit() {
    if (!inFrame_ || chunk_ + 1 >= kMaxChunks || !heavy_) return;
    const double area = static_cast<double>(width_) * height_ / kChunkAreaDivisor;
    if (pendingVertices_ >= kChunkVertices || pendingArea_ >= area) submit(false);
}

// With blending by alpha, an opaque colour replaces what is there: the blend can be left out.
void ofGLRenderer::applyBlend(ofBlendMode mode, bool opaque) {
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

void ofGLRenderer::submit(bool frameEnds) {
    const std::size_t first = sent_, last = batchCount_;
    sent_ = batchCount_;
    stats_.vertices += pendingVertices_;
    pendingVertices_ = 0;
    pendingArea_ = 0;
    const int chunk = chunk_++;
    if (!isReady()) return;
    if (first == last && !frameEnds) return;
    ++stats_.chunks;

    glViewport(0, 0, fbWidth_, fbHeight_);
    bool masked = false;
    for (std::size_t i = first; i < last; ++i) masked = masked || batches_[i].program == ofGLPrograms::MASKED;
    if (masked) {
        glBindBuffer(GL_TEXTURE_BUFFER, maskBuffers_[chunk]);
        glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(mask_.size() * sizeof(float)), mask_.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_TEXTURE_BUFFER, 0);
        glActiveTexture(GL_TEXTURE0 + ofGLPrograms::kMaskUnit);
        glBindTexture(GL_TEXTURE_BUFFER, maskTextures_[chunk]);
    }
    resetMask();
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // A fresh store for every chunk: the driver need not wait for earlier draws to finish with it.
    std::size_t total = 0;
    for (std::size_t i = first; i < last; ++i) {
        batches_[i].first = total;
        total += batches_[i].vertices.size();
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    for (std::size_t i = first; i < last; ++i) {
        const Batch& b = batches_[i];
        if (!b.vertices.empty())
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(b.first * sizeof(Vertex)),
                            static_cast<GLsizeiptr>(b.vertices.size() * sizeof(Vertex)), b.vertices.data());
    }

    const float w = static_cast<float>(width_), h = static_cast<float>(height_), fbh = static_cast<float>(fbHeight_);
    int program = -1;
    for (std::size_t i = first; i < last; ++i) {
        const Batch& b = batches_[i];
        if (b.kind == BatchKind::CLEAR) {
            glDisable(GL_STENCIL_TEST);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(b.clearColor.r / 255.0f, b.clearColor.g / 255.0f, b.clearColor.b / 255.0f,
                         b.clearColor.a / 255.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            continue;
        }
        if (b.vertices.empty()) continue;
        switch (b.kind) {
            case BatchKind::STENCIL_FAN:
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
                applyBlend(b.blend, b.opaque);
                break;
        }
        if (program != b.program) {
            programs_->use(b.program, w, h, fbh, fbWidth_);
            program = b.program;
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.vertices.size()));
        ++stats_.drawCalls;
    }
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Starts the rasterizer on this chunk while the next is built; the swap ends the last one.
    if (!frameEnds) glFlush();
}
