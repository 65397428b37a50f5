// The OpenGL renderer's frame, built without a GL call. A frame's geometry is collected as triangles into
// batches, one per run of state (blend mode, program, stencil pass, clear); a primitive joins an earlier
// batch of its state when it overlaps nothing drawn since, so a frame of many rows takes a few draw calls.
// The column spans of x-monotone polygons go into the mask, beside the font atlas. The frame is handed to
// a sink (ofGLRenderer, which sends it to GL) in one chunk at endFrame; after a heavy frame the next one
// goes in two: the clear, which covers more than a chunk's area alone, at the first drawing call, so that
// a software rasterizer clears while the rest is still being built, and the rest at endFrame.
// Batches, chunks and the mask in ofGLFrameBuilder.cpp, lines, rectangles, text, gradients, paths and
// meshes in ofGLFrameBuilderPrimitives.cpp, polygons in ofGLFrameBuilderPolygons.cpp. Main thread only.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ofBitmapFont.h"
#include "ofColor.h"
#include "ofGLPolygonPath.h"
#include "ofGraphicsConstants.h"
#include "ofStyle.h"
#include "ofVec2f.h"

class ofMesh;
class ofPath;

class ofGLFrameBuilder {
public:
    using PolygonPath = ofGLPolygonPath;

    static constexpr std::size_t kHeightsFromVertices = 32;  // measured: from here on it is the faster (bench/renderer)
    static constexpr int kMaxHeightRows = 4096;              // HEIGHTS polygons per chunk; later ones take COLUMNS
    // Chunks per frame; the last takes all that is left. Measured (bench/app viewer_frame_bench,
    // llvmpipe, 64 rows, median of three): two 11.7 ms a frame, four 13.3 ms, eight 13.6 ms, as every
    // further chunk adds about 0.4 ms to the main thread's part. With two, the first chunk is the clear
    // alone: its area passes kChunkAreaDivisor at the first drawing call.
    // A frame goes in one chunk, flushed by the swap, unless the frame before it was heavy: the early
    // flush of the clear and the background wakes every raster thread once more, which costs an idle
    // frame about a seventh of its CPU and pays only when there is much left to build.
    static constexpr int kMaxChunks = 2;
    static constexpr std::size_t kHeavyFrameVertices = 16384;
    static constexpr std::size_t kMergeDepth = 8;           // batches looked back over for one to join
    static constexpr std::size_t kChunkVertices = 1 << 15;  // a chunk is handed on from this many vertices on
    static constexpr int kChunkAreaDivisor = 8;             // ... or from 1/8 of the window's area on

    // The mask: texels of (top, bottom) spans in framebuffer pixels, y down, that a fragment's y must lie
    // strictly between. First kMaskAtlasTexels texels in rows of kMaskRowTexels: the font atlas ((0, 0)
    // where a glyph pixel is clear, everything where it is set) and below it a row that keeps everything;
    // then one row of fbWidth texels per HEIGHTS polygon of the chunk, its inside at each column's centre.
    static constexpr int kMaskRowTexels = ofBitmapFont::kAtlasWidth;
    static constexpr int kMaskAtlasTexels = kMaskRowTexels * (ofBitmapFont::kAtlasHeight + 1);
    // The mask texel that keeps every fragment: in the row just below the atlas.
    static constexpr float kAlwaysU = 0.5f, kAlwaysV = ofBitmapFont::kAtlasHeight + 0.5f;

    // What a batch's fragments need: PLAIN ones take the vertex colour; MASKED ones first look up their
    // mask texel (text, HEIGHTS polygons, and the plain triangles that join them).
    enum class Program { PLAIN, MASKED };
    struct Vertex {
        float x, y;               // window pixels
        std::uint8_t r, g, b, a;  // colour
        float u, v;               // mask texel: font-atlas texels for text, kAlways for shapes, or u < 0
                                  // and v the chunk's row of column spans of an x-monotone polygon
    };
    struct Bounds {
        float x0, y0, x1, y1;  // window pixels, x0 <= x1 and y0 <= y1 unless a coordinate is not finite
    };
    enum class BatchKind { DRAW, STENCIL_FAN, STENCIL_COVER, CLEAR };
    struct Batch {
        BatchKind kind = BatchKind::DRAW;
        Program program = Program::PLAIN;
        ofBlendMode blend = OF_BLENDMODE_ALPHA;
        bool opaque = true;            // every vertex colour has alpha 255, so alpha blending changes nothing
        Bounds bounds{};               // covers every triangle of the batch, a pixel wider on each side
        std::vector<Vertex> vertices;  // triangles, in drawing order; capacity kept from frame to frame
        ofColor clearColor;            // of a CLEAR
        std::size_t first = 0;         // where the vertices start in the chunk's vertex buffer
        // Unless opaque: the first vertex of the first triangle with an alpha below 255. The triangles
        // before it are opaque.
        std::size_t firstTranslucent = 0;
    };
    struct FrameSize {
        int width = 0, height = 0;      // window pixels: the vertices' coordinates
        int fbWidth = 0, fbHeight = 0;  // framebuffer pixels: the mask's columns and spans
    };
    // Batches handed on together, in drawing order; valid while the sink runs.
    struct Chunk {
        int index = 0;      // of the frame's chunks, from 0; below kMaxChunks
        bool last = false;  // the frame ends with it; then it may hold no batch
        const Batch* begin = nullptr;
        const Batch* end = nullptr;
        std::size_t vertices = 0;     // of all its batches, laid out one after another by Batch::first
        bool masked = false;          // a batch takes the MASKED program: the mask goes with the chunk
        const float* mask = nullptr;  // two floats a texel, as laid out above
        std::size_t maskFloats = 0;
        FrameSize size;
    };
    using ChunkSink = std::function<void(const Chunk&)>;

    explicit ofGLFrameBuilder(ChunkSink sink);

    // Framebuffer pixels per window pixel (2 on a HiDPI screen); the coordinates stay window pixels.
    void setPixelScale(float scale) { pixelScale_ = scale > 0.0f ? scale : 1.0f; }
    void setPolygonPath(PolygonPath path) { polygonPath_ = path; }
    // Texels the mask may have (GL_MAX_TEXTURE_BUFFER_SIZE); HEIGHTS polygons past it take COLUMNS.
    void setMaxMaskTexels(int texels) { maxMaskTexels_ = texels; }

    // A frame, cleared first to style.bgColor; endFrame hands on what is left.
    void beginFrame(int width, int height, const ofStyle& style);
    void endFrame();

    // The drawing calls, in window pixels, drawn in the style given. Each first hands on the batches so
    // far when they are worth a chunk of their own.
    void background(const ofStyle& style);  // within a frame, clears to style.bgColor; outside, nothing
    void drawLine(float x1, float y1, float x2, float y2, const ofStyle& style);
    void drawRectangle(float x, float y, float w, float h, const ofStyle& style);
    void drawBitmapString(const std::string& text, float x, float y, const ofStyle& style);
    void drawBackgroundGradient(const ofColor& start, const ofColor& end, ofGradientMode mode, const ofStyle& style);
    void draw(const ofPath& path, const ofStyle& style);
    // fontTexture: the font atlas is bound, so texture coordinates are atlas texels.
    void draw(const ofMesh& mesh, bool fontTexture, const ofStyle& style);
    // The even-odd fill of the closed outline.
    void drawPolygon(const std::vector<ofVec2f>& outline, const ofStyle& style);

private:
    // What a primitive's fragments need: PLAIN ones draw in either program, the others in MASKED.
    enum class Shading { PLAIN, GLYPHS, HEIGHTS };

    // The batch the next triangles go to, which cover no more than bounds: an unsent batch of the same
    // state when nothing drawn after it overlaps them, else a new one. vertex() appends to it.
    Batch& batch(BatchKind kind, Shading shading, ofBlendMode blend, const Bounds& bounds);
    Batch& batch(BatchKind kind, ofBlendMode blend, const Bounds& bounds) {
        return batch(kind, Shading::PLAIN, blend, bounds);
    }
    void vertex(float x, float y, const ofColor& c, float u = kAlwaysU, float v = kAlwaysV) {
        assert(current_ && "batch() before vertex()");
        current_->vertices.push_back(Vertex{x, y, c.r, c.g, c.b, c.a, u, v});
        if (c.a != 255 && current_->opaque) {
            current_->opaque = false;
            current_->firstTranslucent = (current_->vertices.size() - 1) / 3 * 3;
        }
        ++pendingVertices_;
    }
    void triangle(const ofVec2f& a, const ofVec2f& b, const ofVec2f& c, const ofColor& color);
    void quad(const ofVec2f& a, const ofVec2f& b, const ofVec2f& c, const ofVec2f& d, const ofColor& color);
    void lineQuad(float x1, float y1, float x2, float y2, float width, const ofColor& color, ofBlendMode blend);
    void outline(float x, float y, float w, float h, float width, const ofColor& color, ofBlendMode blend);

    void fillStencil(const std::vector<ofVec2f>& v, const ofStyle& style);
    void fillStrip(const std::vector<ofVec2f>& v, const ofStyle& style);
    // rawMin and rawMax: the extremes of the outline's y.
    void fillColumns(const std::vector<ofVec2f>& v, bool heightTexture, float rawMin, float rawMax,
                     const ofStyle& style);
    static bool isXMonotone(const std::vector<ofVec2f>& v);

    // Hands on the unsent batches when they are worth a chunk; called between primitives only.
    void maybeSend();
    // Hands on the unsent batches with the mask, then starts the next chunk's mask.
    void send(bool last);
    // Sets mask_ to the atlas rows.
    void resetMask();

    ChunkSink sink_;
    std::vector<Batch> batches_;  // batches_[0, batchCount_) are this frame's, in drawing order
    std::size_t batchCount_ = 0;
    std::size_t sent_ = 0;             // batches_[0, sent_) have been handed on
    Batch* current_ = nullptr;         // where vertex() appends
    std::size_t pendingVertices_ = 0;  // in the unsent batches
    std::size_t frameVertices_ = 0;    // handed on in this frame
    double pendingArea_ = 0;           // window pixels, summed over the unsent primitives' bounds
    int chunk_ = 0;                    // chunks handed on in this frame
    bool inFrame_ = false;
    bool heavy_ = false;       // the last frame had kHeavyFrameVertices or more
    FrameSize size_;           // of the frame under way
    std::vector<float> mask_;  // the chunk's mask, two floats a texel
    int heightRows_ = 0;       // rows of column spans in mask_
    int maxMaskTexels_ = 65536;
    float pixelScale_ = 1.0f;
    PolygonPath polygonPath_ = PolygonPath::AUTO;
};
