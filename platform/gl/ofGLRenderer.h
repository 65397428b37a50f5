// The OpenGL 3.3 core renderer behind the drawing calls. Its frame builder (ofGLFrameBuilder) turns the
// calls into batches of triangles and a mask without a GL call; the renderer sends each chunk of them
// to GL: uploads, state, one draw call a batch. Main thread only, with the window's GL context current.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ofBaseRenderer.h"
#include "ofGLPolygonPath.h"

class ofGLFrameBuilder;

class ofGLRenderer : public ofBaseRenderer {
public:
    // How ofEndShape polygons are filled (ofGLPolygonPath.h).
    using PolygonPath = ofGLPolygonPath;

    struct FrameStats {
        std::size_t vertices = 0;   // uploaded in the last frame
        std::size_t drawCalls = 0;  // glDrawArrays calls of the last frame
        std::size_t chunks = 0;     // submissions of the last frame, each ended by a flush or the swap
    };

    // Needs a current OpenGL 3.3 core context; compiles the shaders and makes the buffers.
    ofGLRenderer();
    ~ofGLRenderer() override;
    ofGLRenderer(const ofGLRenderer&) = delete;
    ofGLRenderer& operator=(const ofGLRenderer&) = delete;

    // False when the shader could not be built (then the renderer draws nothing).
    bool isReady() const;

    // Framebuffer pixels per window pixel (2 on a HiDPI screen); the app's coordinates stay window pixels.
    void setPixelScale(float scale);
    void setPolygonPath(PolygonPath path);
    // Asked while a frame is sent: once it says true (the program is to end), the rest of the frame is
    // neither sent to GL nor waited for.
    void setCancelCheck(std::function<bool()> cancelled);
    const FrameStats& lastFrameStats() const { return stats_; }

    void background(const ofColor& color) override;
    void drawLine(float x1, float y1, float x2, float y2) override;
    void drawRectangle(float x, float y, float w, float h) override;
    void drawBitmapString(const std::string& text, float x, float y) override;
    // Hands the shape's vertices to the frame builder, which may keep their storage.
    void endShape(bool close) override;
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
    class Submitter;  // the GL objects and calls, in ofGLRenderer.cpp
    std::unique_ptr<Submitter> gl_;
    std::unique_ptr<ofGLFrameBuilder> frame_;  // hands its chunks to gl_
    bool fontBound_ = false;
    FrameStats stats_;
};
