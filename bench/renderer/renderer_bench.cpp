// Frame time of the OpenGL renderer at 1024 x 768 under Xvfb and llvmpipe, for 8 to 128 rows drawn the
// way the graphs draw them: per row a filled curve of 4,100 vertices that crosses its baseline, three
// text labels on boxes and a separator. The same frames are drawn with the curve as a plain triangle
// strip through every vertex (the cost of the vertices alone, not a correct fill), so the figures read as
// ratios to it. Usage: renderer_bench [frames per measurement, default 30]
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "XvfbSession.h"
#include "ofAppGLFWWindow.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofMesh.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kValues = 4096;  // + 4 vertices: baseline and level ends at both sides

enum class Mode { EMPTY, PLAIN_STRIP, AUTO, STRIP, COLUMNS, HEIGHTS, STENCIL };

const char* name(Mode m) {
    switch (m) {
        case Mode::EMPTY: return "empty frame";
        case Mode::PLAIN_STRIP: return "plain strip";
        case Mode::AUTO: return "renderer's choice";
        case Mode::STRIP: return "even-odd strip";
        case Mode::COLUMNS: return "column quads";
        case Mode::HEIGHTS: return "height texture";
        default: return "stencil fan";
    }
}

struct Row {
    float top, height, base;
    std::vector<float> ys;  // one per value
};

std::vector<Row> makeRows(int rows, int values = kValues) {
    std::vector<Row> out;
    const float h = std::floor(static_cast<float>(kHeight) / rows);
    for (int r = 0; r < rows; ++r) {
        Row row{r * h, h, r * h + h * 0.5f, {}};
        row.ys.resize(static_cast<std::size_t>(values));
        for (int i = 0; i < values; ++i)
            row.ys[i] = row.base + 0.45f * h * static_cast<float>(std::sin(i * 0.05 + r) * std::cos(i * 0.013));
        out.push_back(std::move(row));
    }
    return out;
}

void label(const char* text, float x, float y) {
    ofSetColor(50, 50, 50);
    ofDrawRectangle(x - 2, y, 8.0f * 6 + 4, 14);
    ofSetColor(255, 255, 255);
    ofDrawBitmapString(text, x, y + 11);
}

void drawFrame(const std::vector<Row>& rows, Mode mode) {
    ofBackgroundGradient(ofColor(0, 0, 0, 255), ofColor(10, 10, 10, 255), OF_GRADIENT_CIRCULAR);
    if (mode == Mode::EMPTY) return;
    for (const Row& row : rows) {
        const int values = static_cast<int>(row.ys.size());
        const float slot = static_cast<float>(kWidth) / values;
        ofSetColor(100, 180, 230);
        if (mode == Mode::PLAIN_STRIP) {
            ofMesh strip;
            strip.setMode(OF_PRIMITIVE_TRIANGLE_STRIP);
            for (int i = 0; i < values; ++i) {
                const float x = i * slot + slot * 0.5f;
                strip.addVertex({x, row.ys[i], 0});
                strip.addVertex({x, row.base, 0});
            }
            strip.draw();
        } else {
            ofBeginShape();
            ofVertex(0, row.base);
            ofVertex(0, row.ys.front());
            for (int i = 0; i < values; ++i) ofVertex(i * slot + slot * 0.5f, row.ys[i]);
            ofVertex(kWidth, row.ys.back());
            ofVertex(kWidth, row.base);
            ofEndShape(false);
        }
        label("/accel", kWidth - 52, row.top);
        label("1", kWidth / 2, row.top);
        label("-1", kWidth / 2, row.top + row.height - 14);
        ofSetLineWidth(2);
        ofSetColor(180, 180, 180);
        ofDrawLine(0, row.top + row.height, kWidth, row.top + row.height);
    }
}

// Median wall time of a frame in ms: build, draw, finish on the GPU and show it.
double measure(ofAppGLFWWindow& window, ofGLRenderer& renderer, const std::vector<Row>& rows, Mode mode, int frames) {
    using ofPath_ = ofGLRenderer::PolygonPath;
    renderer.setPolygonPath(mode == Mode::STRIP     ? ofPath_::STRIP
                            : mode == Mode::COLUMNS ? ofPath_::COLUMNS
                            : mode == Mode::HEIGHTS ? ofPath_::HEIGHTS
                            : mode == Mode::STENCIL ? ofPath_::STENCIL
                                                    : ofPath_::AUTO);
    std::vector<double> ms;
    for (int f = 0; f < frames + 3; ++f) {
        const auto t0 = std::chrono::steady_clock::now();
        renderer.beginFrame(kWidth, kHeight);
        drawFrame(rows, mode);
        renderer.endFrame();
        window.swapBuffers();
        glFinish();
        const auto t1 = std::chrono::steady_clock::now();
        if (f >= 3) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    vexlo_test::XvfbSession xvfb(kWidth, kHeight);
    if (!xvfb.ok()) {
        std::fprintf(stderr, "renderer_bench: %s\n", xvfb.error().c_str());
        return 1;
    }
    int status = 0;
    {
        ofAppGLFWWindow window;
        if (!window.setup(kWidth, kHeight)) return 1;
        auto renderer = std::make_shared<ofGLRenderer>();
        ofSetCurrentRenderer(renderer);
        std::printf("renderer_bench: %s, %s, %d frames per figure (median), ms per frame\n",
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)), xvfb.display().c_str(), frames);
        const std::vector<Mode> modes = {Mode::PLAIN_STRIP, Mode::AUTO,    Mode::STRIP,
                                         Mode::COLUMNS,     Mode::HEIGHTS, Mode::STENCIL};
        std::printf("%6s %12s", "rows", name(Mode::EMPTY));
        for (Mode m : modes) std::printf(" %18s", name(m));
        std::printf("   (ratio to the plain strip)\n");
        for (int rows : {8, 32, 64, 128}) {
            const std::vector<Row> data = makeRows(rows);
            std::printf("%6d %12.2f", rows, measure(window, *renderer, data, Mode::EMPTY, frames));
            double plain = 0;
            for (Mode m : modes) {
                const double t = measure(window, *renderer, data, m, frames);
                if (m == Mode::PLAIN_STRIP) plain = t;
                std::printf(" %9.2f (%5.2fx)", t, t / plain);
            }
            std::printf("\n");
        }
        // Where the height texture starts to pay against the even-odd strip (the renderer's choice switches
        // at ofGLFrameBuilder::kHeightsFromVertices vertices).
        std::printf("\n64 rows of fewer values: %18s %18s\n", name(Mode::STRIP), name(Mode::HEIGHTS));
        for (int values : {16, 64, 124, 256, 1024}) {
            const std::vector<Row> data = makeRows(64, values);
            const double strip = measure(window, *renderer, data, Mode::STRIP, frames);
            const double heights = measure(window, *renderer, data, Mode::HEIGHTS, frames);
            std::printf("%5d vertices per curve  %18.2f %18.2f\n", values + 4, strip, heights);
        }
        ofSetCurrentRenderer(nullptr);
        renderer.reset();
        window.close();
    }
    ofAppGLFWWindow::terminate();
    return status;
}
