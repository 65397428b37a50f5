// The OpenGL 3.3 core renderer behind the drawing calls. A frame's geometry is collected as triangles
// into batches, one per run of state (blend mode, kind of fragment, stencil pass, clear); a primitive joins
// an earlier batch of its state when it overlaps nothing drawn since, so a frame of many rows takes a few
// draw calls. A frame goes to GL in one chunk at endFrame; after a heavy frame the next one is sent in two,
// the first (the clear and a full-window background) flushed at once, so that a software rasterizer
// fills it while the rows are still being built.
// Geometry in ofGLRenderer.cpp, polygons in ofGLRendererPolygons.cpp, batches and submission in
// ofGLRendererBatches.cpp. Main thread only, with the window's GL context current.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ofBaseRenderer.h"
#include "ofBitmapFont.h"
#include "ofGLPrograms.h"

class ofGLRenderer : public ofBaseRenderer {
public:
    // How ofEndShape polygons are filled. Every path gives the even-odd fill of the outline.
    enum class PolygonPath {
        AUTO,     // x-monotone outlines by STRIP, or by HEIGHTS from kHeightsFromVertices vertices on;
                  // all others by STENCIL
        STENCIL,  // any polygon: a GL_INVERT fan into the stencil buffer, then a cover pass
        STRIP,    // x-monotone outlines: trapezoids between the curve and its closing edge
        COLUMNS,  // x-monotone outlines: one quad per framebuffer pixel column, from the outline's heights
                  // at the column's centre
        HEIGHTS,  // x-monotone outlines: one quad over the bounding box, its fragments tested against the
                  // outline's heights at the column centres, kept in a texture row
    };
    static constexpr std::size_t kHeightsFromVertices = 32;  // measured: from here on it is the faster (bench/renderer)
    static constexpr int kMaxHeightRows = 4096;  // HEIGHTS polygons per chunk; later ones take COLUMNS
    // Submissions per frame; the last takes all that is left. Measured (bench/app viewer_frame_bench,
    // llvmpipe, 64 rows, median of three): two, the first of them the clear and the full-window
    // background, 11.7 ms a frame; four 13.3 ms, eight 13.6 ms, as every further chunk adds about 0.4 ms
    // to the main thread's part.
    // A frame goes to GL in one chunk, flushed by the swap, unless the frame before it was heavy: the
    // early flush of the clear and the background wakes every raster thread once more, which costs an idle
    // frame about a seventh of its CPU and pays only when there is much left to build.
    static constexpr int kMaxChunks = 2;
    static constexpr std::size_t kHeavyFrameVertices = 16384;

    struct FrameStats {
        std::size_t vertices = 0;   // uploaded in the last frame
        std::size_t drawCalls = 0;  // glDrawArrays calls of the last frame
        std::size_t chunks = 0;     // submissions of the last frame, each ended by a flush or the swap
    };

    // Needs a current OpenGL 3.3 core context; compiles the shader and makes the font texture.
    ofGLRenderer();
    ~ofGLRenderer() override;
    ofGLRenderer(const ofGLRenderer&) = delete;
    ofGLRenderer& operator=(const ofGLRenderer&) = delete;

    // False when the shader could not be built (then the renderer draws nothing).
    bool isReady() const { return programs_ && programs_->isReady(); }

    // Framebuffer pixels per window pixel (2 on a HiDPI screen); the app's coordinates stay window pixels.
    void setPixelScale(float scale) { pixelScale_ = scale > 0.0f ? scale : 1.0f; }
    void setPolygonPath(PolygonPath path) { polygonPath_ = path; }
    const FrameStats& lastFrameStats() const { return stats_; }

    void background(const ofColor& color) override;
    void drawLine(float x1, float y1, float x2, float y2) override;
    void drawRectangle(float x, float y, float w, float h) override;
    void drawBitmapString(const std::string& text, float x, float y) override;
    void drawBackgroundGradient(const ofColor& start, const ofColor& end, ofGradientMode mode) override;
    void draw(const ofPath& path) override;
    void draw(const ofMesh& mesh) override;
    void bindBitmapFontTexture() override { fontBound_ = true; }
    void unbindBitmapFontTexture() override { fontBound_ = false; }

    void beginFrame(int width, int height) override;
    void endFrame() override;

protected:
    void drawPolygon(const std::vector<ofVec2f>& outline) override;

private:
    // What a primitive's fragments need: PLAIN ones draw in either program, the others in MASKED.
    enum class Shading { PLAIN, GLYPHS, HEIGHTS };
    struct Vertex {
        float x, y;                // window pixels
        std::uint8_t r, g, b, a;   // colour
        float u, v;                // mask texel: font-atlas texels for text, kAlways for shapes, or u < 0
                                   // and v the chunk's row of column spans of an x-monotone polygon
    };
    // The mask texel that keeps every fragment: in the row just below the atlas.
    static constexpr float kAlwaysU = 0.5f, kAlwaysV = ofBitmapFont::kAtlasHeight + 0.5f;
    struct Bounds {
        float x0, y0, x1, y1;  // window pixels, x0 <= x1 and y0 <= y1 unless a coordinate is not finite
    };
    enum class BatchKind { DRAW, STENCIL_FAN, STENCIL_COVER, CLEAR };
    struct Batch {
        BatchKind kind = BatchKind::DRAW;
        ofGLPrograms::Program program = ofGLPrograms::PLAIN;
        ofBlendMode blend = OF_BLENDMODE_ALPHA;
        bool opaque = true;             // every vertex colour has alpha 255, so alpha blending changes nothing
        Bounds bounds{};                // covers every triangle of the batch, a pixel wider on each side
        std::vector<Vertex> vertices;   // triangles, in drawing order; capacity kept from frame to frame
        ofColor clearColor;
        std::size_t first = 0;          // where the vertices start in the chunk's vertex buffer
    };
    static constexpr std::size_t kMergeDepth = 8;           // batches looked back over for one to join
    static constexpr std::size_t kChunkVertices = 1 << 15;  // a chunk is sent from this many vertices on
    static constexpr int kChunkAreaDivisor = 8;             // ... or from 1/8 of the window's area on

    // The batch the next triangles go to, which cover no more than bounds: an unsent batch of the same
    // state when nothing drawn after it overlaps them, else a new one. vertex() appends to it.
    Batch& batch(BatchKind kind, Shading shading, const Bounds& bounds);
    Batch& batch(BatchKind kind, const Bounds& bounds) { return batch(kind, Shading::PLAIN, bounds); }
    void vertex(float x, float y, const ofColor& c, float u = kAlwaysU, float v = kAlwaysV);
    void triangle(const ofVec2f& a, const ofVec2f& b, const ofVec2f& c, const ofColor& color);
    void quad(const ofVec2f& a, const ofVec2f& b, const ofVec2f& c, const ofVec2f& d, const ofColor& color);
    void lineQuad(float x1, float y1, float x2, float y2, float width, const ofColor& color);
    void outline(float x, float y, float w, float h, float width, const ofColor& color);

    void fillStencil(const std::vector<ofVec2f>& v);
    void fillStrip(const std::vector<ofVec2f>& v);
    // rawMin and rawMax: the extremes of the outline's y.
    void fillColumns(const std::vector<ofVec2f>& v, bool heightTexture, float rawMin, float rawMax);
    static bool isXMonotone(const std::vector<ofVec2f>& v);

    // Sends the unsent batches when they are worth a chunk; called between primitives only.
    void maybeSubmit();
    // Draws the unsent batches with their heights and vertices, and flushes unless the frame ends.
    void submit(bool frameEnds);
    void applyBlend(ofBlendMode mode, bool opaque);

    std::unique_ptr<ofGLPrograms> programs_;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    // One mask buffer, seen through a buffer texture, per chunk: a fresh store for a buffer costs a copy,
    // where an upload to a 2D texture took ten times as long on llvmpipe, and no chunk's upload waits for
    // the rasterizer to finish with another chunk's mask.
    unsigned maskBuffers_[kMaxChunks] = {};
    unsigned maskTextures_[kMaxChunks] = {};
    int maxMaskTexels_ = 65536;  // GL_MAX_TEXTURE_BUFFER_SIZE

    std::vector<Batch> batches_;    // batches_[0, batchCount_) are this frame's, in drawing order
    std::size_t batchCount_ = 0;
    std::size_t sent_ = 0;          // batches_[0, sent_) have gone to GL
    Batch* current_ = nullptr;      // where vertex() appends
    std::size_t pendingVertices_ = 0;  // in the unsent batches
    double pendingArea_ = 0;           // window pixels, summed over the unsent primitives' bounds
    int chunk_ = 0;                    // chunks sent in this frame
    bool inFrame_ = false;
    bool heavy_ = false;               // the last frame had kHeavyFrameVertices or more
    bool stencilClear_ = false;        // the stencil was cleared in this frame
    int width_ = 0, height_ = 0;    // window pixels of the frame under way
    int fbWidth_ = 0, fbHeight_ = 0;  // framebuffer pixels of the frame under way
    // The chunk's mask, (top, bottom) spans in framebuffer pixels: kAtlasHeight + 1 rows of kAtlasWidth
    // texels, the font atlas ((0, 0) where a glyph pixel is clear, everything where set) and a row that
    // keeps everything; then heightRows_ rows of fbWidth_ column spans.
    std::vector<float> mask_;
    int heightRows_ = 0;
    static constexpr int kMaskAtlasTexels = ofBitmapFont::kAtlasWidth * (ofBitmapFont::kAtlasHeight + 1);
    static_assert(kMaskAtlasTexels == ofGLPrograms::kMaskAtlasTexels, "the masked shader's layout");
    // Sets mask_ to the atlas rows.
    void resetMask();
    float pixelScale_ = 1.0f;
    bool fontBound_ = false;
    PolygonPath polygonPath_ = PolygonPath::AUTO;
    FrameStats stats_;
};
