// The frame builder's batches, chunks and mask: which batch a primitive's triangles join, when the
// batches so far are handed on, and the mask that goes with them. Main thread only.
#include "ofGLFrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ofBitmapFontGlyphs.h"
#include "ofGLFrameWorkers.h"

namespace {

// Closed boxes, so that boxes which only touch count as overlapping; a box with a coordinate that is not
// finite overlaps everything.
template <class B>
bool overlap(const B& a, const B& b) {
    return !(a.x1 < b.x0 || b.x1 < a.x0 || a.y1 < b.y0 || b.y1 < a.y0);
}

}  // namespace

// MASKED, whose discard keeps it off llvmpipe's 8-bit path as well, draws varying colours as SMOOTH does.
bool ofGLFrameBuilder::joins(Shading shading, Program program) {
    switch (shading) {
        case Shading::PLAIN: return true;
        case Shading::SMOOTH: return program != Program::PLAIN;
        default: return program == Program::MASKED;
    }
}

ofGLFrameBuilder::ofGLFrameBuilder(ChunkSink sink) : sink_(std::move(sink)) { resetMask(); }

ofGLFrameBuilder::~ofGLFrameBuilder() = default;

ofGLFrameBuilder::Batch& ofGLFrameBuilder::batch(BatchKind kind, Shading shading, ofBlendMode blend,
                                                 const Bounds& bounds, bool background) {
    // A pixel wider on each side: the rasterizer snaps vertices, and a pixel centre on a box's edge may
    // be lit by either box.
    Bounds b{bounds.x0 - 1, bounds.y0 - 1, bounds.x1 + 1, bounds.y1 + 1};
    // Where a coordinate is NaN the triangles could lie anywhere.
    if (std::isnan(b.x0) || std::isnan(b.y0) || std::isnan(b.x1) || std::isnan(b.y1))
        b = {-HUGE_VALF, -HUGE_VALF, HUGE_VALF, HUGE_VALF};
    pendingArea_ += std::max(0.0, static_cast<double>(b.x1 - b.x0) * static_cast<double>(b.y1 - b.y0));
    if (kind == BatchKind::DRAW && !background) {
        // Joining an earlier batch draws the new triangles before the batches after it, which changes
        // nothing as long as none of those overlaps them. Stencil passes, clears and backgrounds are never
        // overtaken.
        const std::size_t stop = batchCount_ - std::min(batchCount_, kMergeDepth);
        for (std::size_t i = batchCount_; i-- > stop;) {
            Batch& c = batches_[i];
            if (c.kind != BatchKind::DRAW || c.background) break;
            if (c.blend == blend && joins(shading, c.program)) {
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
    n.program = shading == Shading::PLAIN    ? Program::PLAIN
                : shading == Shading::SMOOTH ? Program::SMOOTH
                                             : Program::MASKED;
    n.blend = blend;
    n.opaque = true;
    n.firstTranslucent = 0;
    n.background = background;
    n.bounds = b;
    n.vertices.clear();
    current_ = &n;
    return n;
}

void ofGLFrameBuilder::resetMask() {
    heightRows_ = 0;
    const std::size_t atlasValues = static_cast<std::size_t>(kMaskAtlasTexels) * 2;
    if (mask_.size() >= atlasValues) {
        mask_.resize(atlasValues);
        return;
    }
    mask_.assign(atlasValues, 0);  // [0, 0): no row
    const std::vector<unsigned char> atlas = ofBitmapFont::atlasPixels();
    for (int i = 0; i < kMaskAtlasTexels; ++i) {
        // Glyph pixels are set from half intensity on; the row below the atlas keeps everything.
        if (i >= ofBitmapFont::kAtlasWidth * ofBitmapFont::kAtlasHeight || atlas[static_cast<std::size_t>(i)] >= 128) {
            mask_[2 * static_cast<std::size_t>(i)] = kMaskAllRows[0];
            mask_[2 * static_cast<std::size_t>(i) + 1] = kMaskAllRows[1];
        }
    }
}

void ofGLFrameBuilder::beginFrame(int width, int height, const ofStyle& style) {
    finishSpans();  // of polygons drawn outside a frame
    size_.width = width;
    size_.height = height;
    size_.fbWidth = static_cast<int>(std::lround(width * pixelScale_));
    size_.fbHeight = static_cast<int>(std::lround(height * pixelScale_));
    resetMask();
    batchCount_ = 0;
    pendingVertices_ = 0;
    frameVertices_ = 0;
    pendingArea_ = 0;
    chunk_ = 0;
    inFrame_ = true;
    cancelledFrame_ = false;
    Batch& b =
        batch(BatchKind::CLEAR, style.blendingMode, {0, 0, static_cast<float>(width), static_cast<float>(height)});
    b.clearColor = style.bgColor;
}

void ofGLFrameBuilder::endFrame() {
    send(true);
    inFrame_ = false;
    heavy_ = frameVertices_ >= kHeavyFrameVertices;
}

void ofGLFrameBuilder::maybeSend() {
    if (!inFrame_) return;
    if (pendingVertices_ >= kMaxChunkVertices) {
        send(false);
        return;
    }
    if (chunk_ >= kEarlyChunks || !heavy_) return;
    const double area = static_cast<double>(size_.width) * size_.height * kChunkWindows;
    if (pendingVertices_ >= kChunkVertices || pendingArea_ >= area) send(false);
}

void ofGLFrameBuilder::send(bool last) {
    // The workers patch quads in this chunk's batches: they finish before the batches are handed on
    // or their slots reused.
    finishSpans();
    cancelledFrame_ = cancelledFrame_ || (cancelled_ && cancelled_());
    if (!cancelledFrame_) {
        Chunk c;
        c.index = chunk_;
        c.last = last;
        c.begin = batches_.data();
        c.end = batches_.data() + batchCount_;
        // The chunk's vertex buffer holds its batches one after another.
        for (std::size_t i = 0; i < batchCount_; ++i) {
            Batch& b = batches_[i];
            b.first = c.vertices;
            c.vertices += b.vertices.size();
            c.masked = c.masked || b.program == Program::MASKED;
        }
        c.mask = mask_.data();
        c.maskValues = mask_.size();
        c.size = size_;
        if (sink_) sink_(c);
        frameVertices_ += pendingVertices_;
    }
    ++chunk_;
    // Handed on batches are never joined again: the next chunk starts in the first slots, which keep
    // their capacity.
    batchCount_ = 0;
    current_ = nullptr;
    pendingVertices_ = 0;
    pendingArea_ = 0;
    resetMask();
}
