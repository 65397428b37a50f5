// The main thread's cost of building a live frame, without GL: 256 (or 64) rows of 4,095-value histories
// drawn by LineGraphHistory in a 1024 x 768 area, through a renderer that hands every call to the OpenGL
// renderer's frame builder as ofGLRenderer does, the chunks going to a sink that keeps nothing. Beside
// it, the same draw into the base renderer (the graphs' walk and calls alone), the calls alone, and the
// polygons alone (the builder's fill of outlines already made). Main thread only.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "LineGraphHistory.h"
#include "ofGLFrameBuilder.h"
#include "ofGraphics.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kMaskTexels = 1 << 27;  // as llvmpipe's GL_MAX_TEXTURE_BUFFER_SIZE

// Forwards the calls to a frame builder, as ofGLRenderer does, with no GL behind it.
class BuilderRenderer : public ofBaseRenderer {
public:
    BuilderRenderer() : frame_([this](const ofGLFrameBuilder::Chunk& c) { vertices_ += c.vertices; }) {
        frame_.setMaxMaskTexels(kMaskTexels);
    }
    void drawLine(float x1, float y1, float x2, float y2) override { frame_.drawLine(x1, y1, x2, y2, getStyle()); }
    void drawRectangle(float x, float y, float w, float h) override { frame_.drawRectangle(x, y, w, h, getStyle()); }
    void drawBitmapString(const std::string& text, float x, float y) override {
        frame_.drawBitmapString(text, x, y, getStyle());
    }
    void beginFrame(int width, int height) override { frame_.beginFrame(width, height, getStyle()); }
    void endFrame() override { frame_.endFrame(); }
    void endShape(bool) override {
        frame_.takePolygon(shape_, getStyle());
        shape_.clear();
    }
    std::size_t vertices() const { return vertices_; }
    ofGLFrameBuilder& builder() { return frame_; }

protected:
    void drawPolygon(const std::vector<ofVec2f>& outline) override { frame_.drawPolygon(outline, getStyle()); }

private:
    ofGLFrameBuilder frame_;
    std::size_t vertices_ = 0;
};

// Rows of history 4096 filled as the viewer fills them: one value a message, the rows in turn. With
// wholeMessages, each row is filled by one message of 4,095 values instead, which lays its list's nodes
// out in the other direction in memory.
struct Rows {
    Graph::GraphState state;
    LineGraphHistory graph{&state};
    explicit Rows(int rows, bool wholeMessages = false) {
        state.area = ofRectangle(0, 0, kWidth, kHeight);
        state.historySize = 4096;
        std::vector<std::string> names;
        for (int r = 0; r < rows; ++r) names.push_back("/p" + std::to_string(r / 4) + "/s" + std::to_string(r % 4));
        const auto value = [](int i, int r) {
            return std::sin(i * 0.05 + r) * std::cos(i * 0.013) - (r % 2 ? 0.2 : 0.0);
        };
        if (wholeMessages) {
            std::vector<double> values(4095);
            for (int r = 0; r < rows; ++r) {
                for (int i = 0; i < 4095; ++i) values[static_cast<std::size_t>(i)] = value(i, r);
                graph.addData(names[static_cast<std::size_t>(r)], values);
            }
            return;
        }
        std::vector<double> one(1);
        for (int i = 0; i < 4096; ++i)
            for (int r = 0; r < rows; ++r) {
                one[0] = value(i, r);
                graph.addData(names[static_cast<std::size_t>(r)], one);
            }
    }
};

void BM_BuildFrame(benchmark::State& st) {
    Rows rows(static_cast<int>(st.range(0)));
    auto renderer = std::make_shared<BuilderRenderer>();
    ofSetCurrentRenderer(renderer);
    for (auto _ : st) {
        renderer->beginFrame(kWidth, kHeight);
        rows.graph.draw();
        renderer->endFrame();
    }
    ofSetCurrentRenderer(nullptr);
    st.counters["vertices"] = static_cast<double>(renderer->vertices()) / static_cast<double>(st.iterations());
}
BENCHMARK(BM_BuildFrame)->Arg(64)->Arg(256)->ArgName("rows")->Unit(benchmark::kMillisecond);

void BM_DrawIntoBaseRenderer(benchmark::State& st) {
    Rows rows(static_cast<int>(st.range(0)), st.range(1) != 0);
    ofSetCurrentRenderer(nullptr);
    for (auto _ : st) rows.graph.draw();
}
BENCHMARK(BM_DrawIntoBaseRenderer)
    ->Args({256, 0})
    ->Args({256, 1})
    ->ArgNames({"rows", "whole_messages"})
    ->Unit(benchmark::kMillisecond);

// The calls alone: 256 rows of 4,095 ofSetColor and ofVertex calls with coordinates already worked out,
// into the base renderer, as a curve makes them: the inline path from the calls to the shape.
void BM_CurveCalls(benchmark::State& st) {
    std::vector<float> xs(4095), ys(4095);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        xs[i] = static_cast<float>(i) * 0.25f;
        ys[i] = static_cast<float>(std::sin(static_cast<double>(i) * 0.1));
    }
    ofSetCurrentRenderer(nullptr);
    const ofColor c(24, 219, 92, 255);
    for (auto _ : st) {
        for (int r = 0; r < 256; ++r) {
            ofBeginShape();
            for (std::size_t i = 0; i < xs.size(); ++i) {
                ofSetColor(c);
                ofVertex(xs[i], ys[i]);
            }
            ofEndShape(false);
        }
    }
}
BENCHMARK(BM_CurveCalls)->Unit(benchmark::kMillisecond);

// The builder's polygons alone: 256 curves of 4,100 vertices, one per 3-pixel row, crossing their baseline.
void BM_FillPolygons(benchmark::State& st) {
    std::vector<std::vector<ofVec2f>> outlines;
    const float h = 3.0f, slot = static_cast<float>(kWidth) / 4096.0f;
    for (int r = 0; r < 256; ++r) {
        const float base = r * h + h * 0.5f;
        std::vector<ofVec2f> v{{0.0f, base}};
        for (int i = 0; i < 4096; ++i)
            v.emplace_back(static_cast<float>(i * slot + slot * 0.5),
                           base + 0.45f * h * static_cast<float>(std::sin(i * 0.05 + r) * std::cos(i * 0.013)));
        v.emplace_back(static_cast<float>(kWidth), v.back().y);
        v.emplace_back(static_cast<float>(kWidth), base);
        outlines.push_back(std::move(v));
    }
    ofGLFrameBuilder frame([](const ofGLFrameBuilder::Chunk&) {});
    frame.setMaxMaskTexels(kMaskTexels);
    ofStyle style;
    for (auto _ : st) {
        frame.beginFrame(kWidth, kHeight, style);
        for (const auto& v : outlines) frame.drawPolygon(v, style);
        frame.endFrame();
    }
}
BENCHMARK(BM_FillPolygons)->Unit(benchmark::kMillisecond);

}  // namespace
