// The OpenGL renderer's frame, built without a GL call. A frame's geometry is collected as triangles into
// batches, one per run of state (blend mode, program, stencil pass, clear); a primitive joins an earlier
// batch of its state when it overlaps nothing drawn since, so a frame of many rows takes a few draw calls.
// The column spans of x-monotone polygons go into the mask, beside the font atlas. The frame is handed to
// a sink (ofGLRenderer, which sends it to GL) in one chunk at endFrame; after a heavy frame the next one
// goes in several, each handed on once it covers enough of the window (see kChunkWindows), so that a
// software rasterizer draws the first parts while the rest is still being built. A frame far
// heavier than any ordinary one (tens of thousands of panels) is also handed on whenever its unsent part
// reaches kMaxChunkVertices, so its raster overlaps the building of the rest and the memory it holds stays
// bounded. Once the cancel check says the program is to end, what is left of the frame is dropped.
// Batches, chunks and the mask in ofGLFrameBuilder.cpp, lines, rectangles, text, gradients, paths and
// meshes in ofGLFrameBuilderPrimitives.cpp, polygons in ofGLFrameBuilderPolygons.cpp. Main thread only; the
// column spans of long curves are worked out by its workers (ofGLFrameWorkers), each job on its own data.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ofBitmapFont.h"
#include "ofColor.h"
#include "ofGLPolygonPath.h"
#include "ofGraphicsConstants.h"
#include "ofStyle.h"
#include "ofVec2f.h"

class ofGLFrameWorkers;
class ofMesh;
class ofPath;

class ofGLFrameBuilder {
public:
    using PolygonPath = ofGLPolygonPath;

    static constexpr std::size_t kHeightsFromVertices = 32;  // measured: from here on it is the faster (bench/renderer)
    // The column spans of a HEIGHTS polygon of this many vertices or more are worked out by
    // kSpanThreads workers while the frame is built on (bench/renderer frame_build_bench).
    static constexpr std::size_t kSpanJobFromVertices = 256;
    static constexpr int kSpanThreads = 2;

    static constexpr int kMaxHeightRows = 4096;  // HEIGHTS polygons per chunk; later ones take COLUMNS
    // Chunking. A frame goes in one chunk, flushed by the swap, unless the frame before it was heavy: then
    // it is handed on whenever its unsent part covers kChunkWindows windows' area (or has kChunkVertices
    // vertices), so that the software rasterizer draws the first parts while the rest is built, at most
    // kEarlyChunks times before endFrame. Every chunk handed on early wakes every raster thread once more
    // and adds about 0.4 ms to the main thread's part, which costs a light frame more than it gains.
    // Measured (bench/app viewer_frame_bench, llvmpipe, 256 rows unpaced, median of five alternating runs
    // on a shared machine): the clear alone first, then the rest, 44.9 to 48.2 frames/s; a chunk per 2.5
    // windows' area (4 chunks) 50.7, per 1.67 (6 chunks) 52.8 to 64.2, per window (9 chunks) 47.1 to 58.7.
    static constexpr int kEarlyChunks = 8;
    static constexpr std::size_t kHeavyFrameVertices = 16384;
    // Any frame is handed on whenever its unsent part reaches this many vertices, in as many chunks as it
    // takes: far above an ordinary frame (256 rows of 4,096 values are about 33,000 vertices). Measured
    // (viewer_frame_bench, 100,000 panels, 28.5 million vertices, one run each): 2^18 a frame in 13.7 s,
    // 2^19 12.2 s, 2^20 11.3 s; at an exit the rasterizer then has 0.15 s (2^19) or 0.35 to 0.45 s
    // (2^20) of sent work left.
    static constexpr std::size_t kMaxChunkVertices = 1 << 19;
    static constexpr std::size_t kMergeDepth = 8;           // batches looked back over for one to join
    static constexpr std::size_t kChunkVertices = 1 << 15;  // a chunk is handed on from this many vertices on
    static constexpr double kChunkWindows = 5.0 / 3.0;      // ... or from this many windows' area on

    // The mask: texels of two 16-bit integers, the first framebuffer row (y down) a fragment is kept in and
    // the row after the last, [first, end). First kMaskAtlasTexels texels in rows of kMaskRowTexels: the
    // font atlas (nothing where a glyph pixel is clear, every row where it is set) and below it a row that
    // keeps every row; then one row of fbWidth texels per HEIGHTS polygon of the chunk, the pixels inside
    // it at each column's centre. Integers, so that llvmpipe fetches a texel of 32 bits (by the CPU's
    // gather) and the shader compares integers.
    using MaskValue = std::int16_t;
    static constexpr MaskValue kMaskAllRows[2] = {INT16_MIN, INT16_MAX};
    static constexpr int kMaskRowTexels = ofBitmapFont::kAtlasWidth;
    static constexpr int kMaskAtlasTexels = kMaskRowTexels * (ofBitmapFont::kAtlasHeight + 1);
    // The mask texel that keeps every fragment: in the row just below the atlas.
    static constexpr float kAlwaysU = 0.5f, kAlwaysV = ofBitmapFont::kAtlasHeight + 0.5f;

    // What a batch's fragments need: PLAIN ones take the vertex colour; MASKED ones first look up their
    // mask texel (text, HEIGHTS polygons, and the plain triangles that join them); SMOOTH ones take the
    // vertex colours interpolated across a triangle (gradients, meshes of many colours) in full precision.
    // Software GL (llvmpipe without a depth or stencil buffer) draws PLAIN rectangles by its 8-bit path,
    // whose interpolation differs from the full one by up to 2/255 where colours vary; the SMOOTH shader
    // is the same sum in a form that path does not take (ofGLPrograms.cpp).
    enum class Program { PLAIN, MASKED, SMOOTH };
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
        // A background gradient, alone in its batch: nothing joins it, so that a frame that starts with
        // its clear and this batch may take both from a copy of their pixels (ofGLBackgroundCache).
        bool background = false;
    };
    struct FrameSize {
        int width = 0, height = 0;      // window pixels: the vertices' coordinates
        int fbWidth = 0, fbHeight = 0;  // framebuffer pixels: the mask's columns and spans
    };
    // Batches handed on together, in drawing order; valid while the sink runs.
    struct Chunk {
        int index = 0;      // of the frame's chunks, from 0
        bool last = false;  // the frame ends with it; then it may hold no batch
        const Batch* begin = nullptr;
        const Batch* end = nullptr;
        std::size_t vertices = 0;         // of all its batches, laid out one after another by Batch::first
        bool masked = false;              // a batch takes the MASKED program: the mask goes with the chunk
        const MaskValue* mask = nullptr;  // two values a texel, as laid out above
        std::size_t maskValues = 0;
        FrameSize size;
    };
    using ChunkSink = std::function<void(const Chunk&)>;

    explicit ofGLFrameBuilder(ChunkSink sink);
    ~ofGLFrameBuilder();
    ofGLFrameBuilder(const ofGLFrameBuilder&) = delete;
    ofGLFrameBuilder& operator=(const ofGLFrameBuilder&) = delete;

    // Framebuffer pixels per window pixel (2 on a HiDPI screen); the coordinates stay window pixels.
    void setPixelScale(float scale) { pixelScale_ = scale > 0.0f ? scale : 1.0f; }
    void setPolygonPath(PolygonPath path) { polygonPath_ = path; }
    // Texels the mask may have (GL_MAX_TEXTURE_BUFFER_SIZE); HEIGHTS polygons past it take COLUMNS.
    void setMaxMaskTexels(int texels) { maxMaskTexels_ = texels; }

    // Asked before each chunk is handed on: once it says true (the program is to end), the rest of the
    // frame is dropped rather than drawn, up to its endFrame.
    void setCancelCheck(std::function<bool()> cancelled) { cancelled_ = std::move(cancelled); }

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
    // The same, and the builder may keep the outline's storage, handing back a vector of its own in its
    // place, whose elements are left to the caller to clear: a long curve then goes to a worker uncopied.
    void takePolygon(std::vector<ofVec2f>& outline, const ofStyle& style);

private:
    // What a primitive's fragments need: PLAIN ones (one colour a triangle) draw in any program, SMOOTH
    // ones in SMOOTH or MASKED, the others in MASKED.
    enum class Shading { PLAIN, SMOOTH, GLYPHS, HEIGHTS };
    static bool joins(Shading shading, Program program);

    // The batch the next triangles go to, which cover no more than bounds: an unsent batch of the same
    // state when nothing drawn after it overlaps them, else a new one. vertex() appends to it.
    // With background, always a new batch, which nothing joins afterwards either.
    Batch& batch(BatchKind kind, Shading shading, ofBlendMode blend, const Bounds& bounds, bool background = false);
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
    // Before a quad's two triangles: llvmpipe draws a quad as one rectangle (each 4x4 block shaded once,
    // with no edge tests) when its triangles are the draw's triangles 2k and 2k + 1, so after an odd
    // number of triangles a batch takes an empty one (three copies of its last vertex, which light no
    // pixel).
    void startQuad() {
        if (current_->vertices.size() % 6 == 3) {
            const Vertex v = current_->vertices.back();
            current_->vertices.insert(current_->vertices.end(), 3, v);
            pendingVertices_ += 3;
        }
    }
    void triangle(const ofVec2f& a, const ofVec2f& b, const ofVec2f& c, const ofColor& color);
    void quad(const ofVec2f& a, const ofVec2f& b, const ofVec2f& c, const ofVec2f& d, const ofColor& color);
    void lineQuad(float x1, float y1, float x2, float y2, float width, const ofColor& color, ofBlendMode blend);
    void outline(float x, float y, float w, float h, float width, const ofColor& color, ofBlendMode blend);

    void fillStencil(const std::vector<ofVec2f>& v, const ofStyle& style);
    void fillStrip(const std::vector<ofVec2f>& v, const ofStyle& style);
    // What drawPolygon's walk over an outline finds.
    struct OutlineScan {
        bool finite = true, monotone = true;
        float yMin = 0, yMax = 0;
    };
    static OutlineScan scanOutline(const std::vector<ofVec2f>& v);
    // The column spans of an x-monotone outline (fillColumns): the input, the curve's heights, the result.
    // A job of its own, so that a long curve's spans can be worked out on another thread.
    struct SpanJob {
        std::vector<ofVec2f> outline;               // of a job for the workers: finite, x-monotone
        double scale = 1;                           // framebuffer pixels per window pixel
        long j0 = 0, j1 = 0;                        // the columns whose centre lies in [first vertex, last vertex)
        int fbHeight = 0;                           // framebuffer rows
        double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;  // the first and last vertex, snapped
        std::vector<double> snapped;                // the outline's coordinates as the rasterizer puts them
        std::vector<double> heights;                // the curve's height at column j's centre, at j - j0
        MaskValue* row = nullptr;                   // with a row: the rows go there (2 values a column) ...
        double yMin = 0, yMax = 0;                  // ... and their extremes here
        std::size_t batch = 0, vertex = 0;          // the quad that waits for the extremes
    };
    static void columnHeights(const std::vector<ofVec2f>& v, SpanJob& job);
    static void columnSpans(SpanJob& job);
    static void runSpanJob(void* job);
    void fillColumns(const std::vector<ofVec2f>& v, bool heightTexture, const OutlineScan& scan, const ofStyle& style);
    // Puts a job's extremes into its quad.
    void finishSpan(const SpanJob& job);
    // Waits for the spans handed to the workers and puts their extremes into their quads.
    void finishSpans();

    // Hands on the unsent batches when they are worth a chunk; called between primitives only.
    void maybeSend();
    // Hands on the unsent batches with the mask, then starts the next chunk's mask; drops them instead
    // once the cancel check says so. The batches' slots are reused by the next chunk.
    void send(bool last);
    // Sets mask_ to the atlas rows.
    void resetMask();

    ChunkSink sink_;
    std::function<bool()> cancelled_;
    std::vector<Batch> batches_;  // batches_[0, batchCount_) are the chunk's under way, in drawing order
    std::size_t batchCount_ = 0;
    Batch* current_ = nullptr;         // where vertex() appends
    std::size_t pendingVertices_ = 0;  // in the unsent batches
    std::size_t frameVertices_ = 0;    // handed on in this frame
    double pendingArea_ = 0;           // window pixels, summed over the unsent primitives' bounds
    int chunk_ = 0;                    // chunks handed on in this frame
    bool inFrame_ = false;
    bool cancelledFrame_ = false;               // the cancel check said true in this frame: nothing more is handed on
    bool heavy_ = false;                        // the last frame had kHeavyFrameVertices or more
    FrameSize size_;                            // of the frame under way
    std::vector<MaskValue> mask_;               // the chunk's mask, two values a texel
    int heightRows_ = 0;                        // rows of column spans in mask_
    SpanJob columns_;                           // the job of a fill on this thread
    std::vector<ofVec2f>* takeable_ = nullptr;  // the outline of takePolygon, while it runs
    // Jobs handed to the workers since the last finishSpans: jobs_[0, jobCount_), their storage kept.
    std::vector<std::unique_ptr<SpanJob>> jobs_;
    std::size_t jobCount_ = 0;
    std::unique_ptr<ofGLFrameWorkers> workers_;  // started with the first job; last, so stopped first
    int maxMaskTexels_ = 65536;
    float pixelScale_ = 1.0f;
    PolygonPath polygonPath_ = PolygonPath::AUTO;
};
