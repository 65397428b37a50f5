// The OpenGL 3.3 core renderer behind the drawing calls. A frame's geometry is collected as triangles
// into one vertex array and uploaded to one vertex buffer at endFrame, then drawn in as few draw calls
// as the state changes (blend mode, stencil passes, clears) allow.
// Main thread only, with the window's GL context current.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ofBaseRenderer.h"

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
    static constexpr int kMaxHeightRows = 4096;  // HEIGHTS polygons per frame; later ones take COLUMNS

    struct FrameStats {
        std::size_t vertices = 0;   // uploaded in the last frame
        std::size_t drawCalls = 0;  // glDrawArrays calls of the last frame
    };

    // Needs a current OpenGL 3.3 core context; compiles the shader and makes the font texture.
    ofGLRenderer();
    ~ofGLRenderer() override;
    ofGLRenderer(const ofGLRenderer&) = delete;
    ofGLRenderer& operator=(const ofGLRenderer&) = delete;

    // False when the shader could not be built (then the renderer draws nothing).
    bool isReady() const { return program_ != 0; }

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
    struct Vertex {
        float x, y;                // window pixels
        std::uint8_t r, g, b, a;   // colour
        float u, v;                // font-atlas texels for text; u = -1 for everything else
    };
    enum class BatchKind { DRAW, STENCIL_FAN, STENCIL_COVER, CLEAR };
    struct Batch {
        BatchKind kind = BatchKind::DRAW;
        ofBlendMode blend = OF_BLENDMODE_ALPHA;
        std::size_t first = 0;  // first vertex
        std::size_t count = 0;  // vertices, a multiple of 3
        ofColor clearColor;
    };

    // The batch the next triangles go to: the last one when its state matches, else a new one.
    Batch& batch(BatchKind kind);
    void vertex(float x, float y, const ofColor& c, float u = -1.0f, float v = 0.0f);
    void triangle(const ofVec2f& a, const ofVec2f& b, const ofVec2f& c, const ofColor& color);
    void quad(const ofVec2f& a, const ofVec2f& b, const ofVec2f& c, const ofVec2f& d, const ofColor& color);
    void lineQuad(float x1, float y1, float x2, float y2, float width, const ofColor& color);
    void outline(float x, float y, float w, float h, float width, const ofColor& color);

    void fillStencil(const std::vector<ofVec2f>& v);
    void fillStrip(const std::vector<ofVec2f>& v);
    void fillColumns(const std::vector<ofVec2f>& v, bool heightTexture);
    static bool isXMonotone(const std::vector<ofVec2f>& v);

    void flush();
    void applyBlend(ofBlendMode mode);

    unsigned program_ = 0;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned fontTexture_ = 0;
    unsigned heightsTexture_ = 0;
    int framebufferHeightLoc_ = -1;
    int maxTextureSize_ = 1024;  // texels, GL_MAX_TEXTURE_SIZE
    int viewportLoc_ = -1;

    std::vector<Vertex> vertices_;  // this frame's triangles, in drawing order
    std::vector<Batch> batches_;    // runs of vertices_ drawn with one state
    bool inFrame_ = false;
    int width_ = 0, height_ = 0;    // window pixels of the frame under way
    int fbWidth_ = 0, fbHeight_ = 0;  // framebuffer pixels of the frame under way
    std::vector<float> heights_;    // HEIGHTS spans: heightRows_ rows of fbWidth_ (top, bottom) pairs
    int heightRows_ = 0;
    std::vector<double> snappedX_, snappedY_;  // scratch of fillColumns: vertices in framebuffer pixels
    float pixelScale_ = 1.0f;
    bool fontBound_ = false;
    PolygonPath polygonPath_ = PolygonPath::AUTO;
    FrameStats stats_;
};
