// The OpenGL renderer's frame builder without GL: which batch a primitive joins, when a frame is cut into
// chunks, which fill a polygon takes, the column spans in the mask, and the culling of text and meshes.
// The pixels themselves are checked by the gl suite; these are the rules that decide the draw calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ofBitmapFont.h"
#include "ofGLFrameBuilder.h"
#include "ofMesh.h"

namespace {

using Batch = ofGLFrameBuilder::Batch;
using Kind = ofGLFrameBuilder::BatchKind;
using Program = ofGLFrameBuilder::Program;
using Path = ofGLFrameBuilder::PolygonPath;

constexpr int kWidth = 1024, kHeight = 768;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A chunk as the sink saw it, copied out of the builder.
struct SentChunk {
    int index = 0;
    bool last = false;
    std::vector<Batch> batches;
    std::size_t vertices = 0;
    bool masked = false;
    std::vector<ofGLFrameBuilder::MaskValue> mask;
    ofGLFrameBuilder::FrameSize size;
};

class FrameBuilderTest : public ::testing::Test {
public:  // the cases' lambdas draw through the fixture
    void begin(int width = kWidth, int height = kHeight) {
        chunks.clear();
        frame.beginFrame(width, height, style);
    }
    // Ends the frame; the batches of all its chunks in drawing order.
    std::vector<Batch> end() {
        frame.endFrame();
        std::vector<Batch> all;
        for (const SentChunk& c : chunks) all.insert(all.end(), c.batches.begin(), c.batches.end());
        return all;
    }
    // The batches of a frame that draw calls make.
    std::vector<Batch> frameOf(void (*draw)(FrameBuilderTest&)) {
        begin();
        draw(*this);
        return end();
    }
    void rect(float x, float y, float w, float h, ofBlendMode blend = OF_BLENDMODE_ALPHA) {
        style.blendingMode = blend;
        frame.drawRectangle(x, y, w, h, style);
        style.blendingMode = OF_BLENDMODE_ALPHA;
    }
    void text(const std::string& s, float x, float y, ofBlendMode blend = OF_BLENDMODE_ALPHA) {
        style.blendingMode = blend;
        frame.drawBitmapString(s, x, y, style);
        style.blendingMode = OF_BLENDMODE_ALPHA;
    }
    void polygon(const std::vector<ofVec2f>& outline) { frame.drawPolygon(outline, style); }

    ofStyle style;
    std::vector<SentChunk> chunks;
    bool cancelled = false;  // what the cancel check answers
    ofGLFrameBuilder frame{[this](const ofGLFrameBuilder::Chunk& c) { record(c); }};

    FrameBuilderTest() {
        frame.setCancelCheck([this] { return cancelled; });
    }

private:
    void record(const ofGLFrameBuilder::Chunk& c) {
        SentChunk s;
        s.index = c.index;
        s.last = c.last;
        s.batches.assign(c.begin, c.end);
        s.vertices = c.vertices;
        s.masked = c.masked;
        s.mask.assign(c.mask, c.mask + c.maskValues);
        s.size = c.size;
        chunks.push_back(std::move(s));
    }
};

// The kinds, programs and vertex counts of the drawing batches (clears left out).
struct Shape {
    Kind kind;
    Program program;
    ofBlendMode blend;
    std::size_t vertices;
    bool operator==(const Shape& o) const {
        return kind == o.kind && program == o.program && blend == o.blend && vertices == o.vertices;
    }
};
std::ostream& operator<<(std::ostream& os, const Shape& s) {
    return os << "{kind " << static_cast<int>(s.kind) << ", program " << static_cast<int>(s.program) << ", blend "
              << static_cast<int>(s.blend) << ", " << s.vertices << " vertices}";
}
std::vector<Shape> shapes(const std::vector<Batch>& batches) {
    std::vector<Shape> out;
    for (const Batch& b : batches)
        if (b.kind != Kind::CLEAR) out.push_back({b.kind, b.program, b.blend, b.vertices.size()});
    return out;
}

constexpr auto ALPHA = OF_BLENDMODE_ALPHA;
constexpr auto ADD = OF_BLENDMODE_ADD;
constexpr auto DRAW = Kind::DRAW;
constexpr auto PLAIN = Program::PLAIN;
constexpr auto MASKED = Program::MASKED;
constexpr auto SMOOTH = Program::SMOOTH;

// A mesh of one triangle at (x, y), in colour c or, where c2 is given, with its last vertex in c2.
ofMesh triangleMesh(float x, float y, const ofColor& c, const ofColor* c2 = nullptr) {
    ofMesh m;
    m.setMode(OF_PRIMITIVE_TRIANGLES);
    for (const ofVec3f& v : {ofVec3f(x, y, 0), ofVec3f(x + 10, y, 0), ofVec3f(x, y + 10, 0)}) m.addVertex(v);
    m.addColor(c);
    m.addColor(c);
    m.addColor(c2 ? *c2 : c);
    return m;
}

// A frame starts with a clear to the background colour and, when it is light, goes in one chunk; its
// size in framebuffer pixels follows the pixel scale.
TEST_F(FrameBuilderTest, FrameIsOneChunkThatStartsWithTheClear) {
    struct Case {
        float scale;
        int fbWidth, fbHeight;
    };
    for (const Case& c :
         {Case{1, 1024, 768}, Case{2, 2048, 1536}, Case{1.5f, 1536, 1152}, Case{0, 1024, 768}, Case{-1, 1024, 768}}) {
        SCOPED_TRACE(c.scale);
        frame.setPixelScale(c.scale);
        style.bgColor = ofColor(10, 20, 30);
        begin();
        rect(0, 0, 10, 10);
        end();
        ASSERT_EQ(chunks.size(), 1u);
        EXPECT_TRUE(chunks[0].last);
        EXPECT_EQ(chunks[0].index, 0);
        EXPECT_EQ(chunks[0].size.width, kWidth);
        EXPECT_EQ(chunks[0].size.fbWidth, c.fbWidth);
        EXPECT_EQ(chunks[0].size.fbHeight, c.fbHeight);
        ASSERT_EQ(chunks[0].batches.size(), 2u);
        EXPECT_EQ(chunks[0].batches[0].kind, Kind::CLEAR);
        EXPECT_EQ(chunks[0].batches[0].clearColor, ofColor(10, 20, 30));
        EXPECT_EQ(chunks[0].vertices, 6u);
    }
    frame.setPixelScale(1);
}

// A primitive joins an earlier batch of its state only when nothing drawn after that batch overlaps it
// (boxes a pixel wider on each side, touching counts); stencil passes and clears are never overtaken, and
// text, which needs the mask, never joins a batch of the plain program, while plain shapes join either.
TEST_F(FrameBuilderTest, PrimitiveJoinsAnEarlierBatchOnlyOverWhatItDoesNotOverlap) {
    struct Case {
        const char* name;
        void (*draw)(FrameBuilderTest&);
        std::vector<Shape> batches;
    };
    // clang-format off
    const Case cases[] = {
        {"same state, apart", [](FrameBuilderTest& t) { t.rect(0, 0, 10, 10); t.rect(100, 0, 10, 10); },
         {{DRAW, PLAIN, ALPHA, 12}}},
        {"same state, overlapping", [](FrameBuilderTest& t) { t.rect(0, 0, 10, 10); t.rect(5, 5, 10, 10); },
         {{DRAW, PLAIN, ALPHA, 12}}},
        {"over a batch it does not overlap",
         [](FrameBuilderTest& t) { t.rect(0, 0, 10, 10); t.rect(100, 0, 10, 10, ADD); t.rect(0, 100, 10, 10); },
         {{DRAW, PLAIN, ALPHA, 12}, {DRAW, PLAIN, ADD, 6}}},
        {"not over a batch it overlaps",
         [](FrameBuilderTest& t) { t.rect(0, 0, 10, 10); t.rect(100, 0, 10, 10, ADD); t.rect(105, 5, 10, 10); },
         {{DRAW, PLAIN, ALPHA, 6}, {DRAW, PLAIN, ADD, 6}, {DRAW, PLAIN, ALPHA, 6}}},
        // Boxes grow by a pixel: 2 px apart they touch, 3 px apart they do not.
        {"2 px apart",
         [](FrameBuilderTest& t) {
             t.rect(0, 0, 10, 10);
             t.rect(10, 100, 10, 10, ADD);
             t.rect(22, 100, 10, 10);
         },
         {{DRAW, PLAIN, ALPHA, 6}, {DRAW, PLAIN, ADD, 6}, {DRAW, PLAIN, ALPHA, 6}}},
        {"3 px apart",
         [](FrameBuilderTest& t) {
             t.rect(0, 0, 10, 10);
             t.rect(10, 100, 10, 10, ADD);
             t.rect(23, 100, 10, 10);
         },
         {{DRAW, PLAIN, ALPHA, 12}, {DRAW, PLAIN, ADD, 6}}},
        {"not over a stencil fill",
         [](FrameBuilderTest& t) {
             t.rect(0, 0, 10, 10);
             t.polygon({{600, 600}, {700, 700}, {700, 600}, {600, 700}});  // crosses itself
             t.rect(100, 0, 10, 10);
         },
         {{DRAW, PLAIN, ALPHA, 6}, {Kind::STENCIL_FAN, PLAIN, ALPHA, 6}, {Kind::STENCIL_COVER, PLAIN, ALPHA, 6},
          {DRAW, PLAIN, ALPHA, 6}}},
        {"not over a background",
         [](FrameBuilderTest& t) { t.rect(0, 0, 10, 10); t.frame.background(t.style); t.rect(100, 0, 10, 10); },
         {{DRAW, PLAIN, ALPHA, 6}, {DRAW, PLAIN, ALPHA, 6}}},
        {"text after a shape", [](FrameBuilderTest& t) { t.rect(0, 0, 10, 10); t.text("ab", 100, 100); },
         {{DRAW, PLAIN, ALPHA, 6}, {DRAW, MASKED, ALPHA, 12}}},
        {"a shape after text", [](FrameBuilderTest& t) { t.text("ab", 100, 100); t.rect(0, 0, 10, 10); },
         {{DRAW, MASKED, ALPHA, 18}}},
        // Colours that vary across a triangle take the SMOOTH program, which a shape of one colour may join
        // and which may join text; a PLAIN batch takes no SMOOTH triangle. A background gradient is alone in
        // its batch: it joins nothing, and nothing joins it.
        {"a gradient, then a shape",
         [](FrameBuilderTest& t) {
             t.frame.drawBackgroundGradient(ofColor(0), ofColor(10), OF_GRADIENT_LINEAR, t.style);
             t.rect(0, 0, 10, 10);
         },
         {{DRAW, SMOOTH, ALPHA, 6}, {DRAW, PLAIN, ALPHA, 6}}},
        {"a shape, then a gradient",
         [](FrameBuilderTest& t) {
             t.rect(0, 0, 10, 10);
             t.frame.drawBackgroundGradient(ofColor(0), ofColor(10), OF_GRADIENT_BAR, t.style);
         },
         {{DRAW, PLAIN, ALPHA, 6}, {DRAW, SMOOTH, ALPHA, 12}}},
        {"text, then a gradient",
         [](FrameBuilderTest& t) {
             t.text("a", 100, 100);
             t.frame.drawBackgroundGradient(ofColor(0), ofColor(10), OF_GRADIENT_CIRCULAR, t.style);
         },
         {{DRAW, MASKED, ALPHA, 6}, {DRAW, SMOOTH, ALPHA, 32 * 3}}},
        {"text, a gradient, text",
         [](FrameBuilderTest& t) {
             t.text("a", 100, 100);
             t.frame.drawBackgroundGradient(ofColor(0), ofColor(10), OF_GRADIENT_LINEAR, t.style);
             t.text("b", 300, 100);
         },
         {{DRAW, MASKED, ALPHA, 6}, {DRAW, SMOOTH, ALPHA, 6}, {DRAW, MASKED, ALPHA, 6}}},
        {"a mesh of two colours after a gradient",
         [](FrameBuilderTest& t) {
             const ofColor other(1, 2, 3);
             t.frame.drawBackgroundGradient(ofColor(0), ofColor(10), OF_GRADIENT_LINEAR, t.style);
             t.frame.draw(triangleMesh(100, 100, ofColor(4, 5, 6), &other), false, t.style);
         },
         {{DRAW, SMOOTH, ALPHA, 6}, {DRAW, SMOOTH, ALPHA, 3}}},
        {"a mesh of two colours after a shape",
         [](FrameBuilderTest& t) {
             const ofColor other(1, 2, 3);
             t.rect(0, 0, 10, 10);
             t.frame.draw(triangleMesh(100, 100, ofColor(4, 5, 6), &other), false, t.style);
         },
         {{DRAW, PLAIN, ALPHA, 6}, {DRAW, SMOOTH, ALPHA, 3}}},
        {"a mesh of one colour after a shape",
         [](FrameBuilderTest& t) {
             t.rect(0, 0, 10, 10);
             t.frame.draw(triangleMesh(100, 100, ofColor(4, 5, 6)), false, t.style);
         },
         {{DRAW, PLAIN, ALPHA, 9}}},
        // A coordinate that is NaN could put the triangles anywhere: nothing later passes over them.
        {"not over a batch anywhere",
         [](FrameBuilderTest& t) { t.rect(0, 0, 10, 10); t.rect(kNaN, 0, 10, 10, ADD); t.rect(500, 500, 10, 10); },
         {{DRAW, PLAIN, ALPHA, 6}, {DRAW, PLAIN, ADD, 6}, {DRAW, PLAIN, ALPHA, 6}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shapes(frameOf(c.draw)), c.batches);
    }
}

// The search for a batch to join looks back over kMergeDepth batches and no further.
TEST_F(FrameBuilderTest, MergeLooksBackOverEightBatches) {
    static_assert(ofGLFrameBuilder::kMergeDepth == 8, "the cases count on it");
    // Batches that nothing joins: each differs from all others in blend mode or program. All lie apart.
    const auto others = [this](int count) {
        const ofBlendMode modes[] = {OF_BLENDMODE_ADD, OF_BLENDMODE_SUBTRACT, OF_BLENDMODE_MULTIPLY,
                                     OF_BLENDMODE_SCREEN, OF_BLENDMODE_DISABLED};
        for (int i = 0; i < count; ++i) {
            const float x = 100.0f + 50.0f * i;
            if (i < 5)
                rect(x, 0, 10, 10, modes[i]);
            else
                text("a", x, 20, modes[i - 5]);
        }
    };
    for (int between : {7, 8}) {
        SCOPED_TRACE(between);
        begin();
        rect(0, 0, 10, 10);
        others(between);
        rect(0, 100, 10, 10);
        const std::vector<Shape> got = shapes(end());
        ASSERT_FALSE(got.empty());
        if (between < 8) {
            EXPECT_EQ(got.size(), 1u + between);
            EXPECT_EQ(got.front().vertices, 12u);  // the last rectangle joined the first
        } else {
            EXPECT_EQ(got.size(), 2u + between);
            EXPECT_EQ(got.back(), (Shape{DRAW, PLAIN, ALPHA, 6}));
        }
    }
}

// After a heavy frame the next one is handed on whenever its unsent part covers 5/3 of the window's area:
// the clear and the full-window gradient at the first drawing call after them, and the rows (a window's
// area in all) at the end. A light frame goes in one chunk.
TEST_F(FrameBuilderTest, AfterAHeavyFrameEachFiveThirdsOfTheWindowGoInAChunk) {
    const auto heavy = [this] {
        const std::size_t rects = ofGLFrameBuilder::kHeavyFrameVertices / 6 + 1;
        for (std::size_t i = 0; i < rects; ++i) rect(static_cast<float>(i % 1000), static_cast<float>(i / 1000), 1, 1);
    };
    const auto gradientAndRows = [this] {
        frame.drawBackgroundGradient(ofColor(0), ofColor(10), OF_GRADIENT_LINEAR, style);
        for (int i = 0; i < 64; ++i) rect(0, i * 12.0f, 1024, 10);
    };

    begin();
    gradientAndRows();
    end();
    EXPECT_EQ(chunks.size(), 1u) << "no heavy frame before";

    begin();
    heavy();
    end();
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_GE(chunks[0].vertices, ofGLFrameBuilder::kHeavyFrameVertices);

    begin();
    gradientAndRows();
    end();
    ASSERT_EQ(chunks.size(), 2u) << "after a heavy frame";
    EXPECT_EQ(chunks[0].index, 0);
    EXPECT_FALSE(chunks[0].last);
    ASSERT_EQ(chunks[0].batches.size(), 2u);
    EXPECT_EQ(chunks[0].batches[0].kind, Kind::CLEAR);
    EXPECT_EQ(chunks[0].vertices, 6u);  // the gradient
    EXPECT_EQ(chunks[1].index, 1);
    EXPECT_TRUE(chunks[1].last);
    EXPECT_EQ(chunks[1].vertices, 64u * 6);  // the rows: no third chunk

    // Many windows' area after a heavy frame: no more than kEarlyChunks chunks before the last.
    begin();
    heavy();
    end();
    begin();
    for (int i = 0; i < 64; ++i) rect(0, 0, 1024, 768);
    end();
    ASSERT_EQ(chunks.size(), static_cast<std::size_t>(ofGLFrameBuilder::kEarlyChunks) + 1);
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        EXPECT_EQ(chunks[i].index, static_cast<int>(i));
        EXPECT_EQ(chunks[i].last, i + 1 == chunks.size());
    }

    begin();  // the frame before was light again
    gradientAndRows();
    end();
    EXPECT_EQ(chunks.size(), 1u);

    // A frame with nothing drawn after a heavy one: its clear goes at the end, in one chunk.
    begin();
    heavy();
    end();
    begin();
    end();
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_TRUE(chunks[0].last);
}

// A chunk's batches lie one after another in its vertex buffer; the chunk says whether it needs the mask.
TEST_F(FrameBuilderTest, ChunkLaysOutItsBatchesInOneVertexBuffer) {
    begin();
    rect(0, 0, 10, 10);
    rect(20, 20, 10, 10, ADD);
    text("abc", 100, 100);
    end();
    ASSERT_EQ(chunks.size(), 1u);
    const SentChunk& c = chunks[0];
    std::size_t at = 0;
    for (const Batch& b : c.batches) {
        EXPECT_EQ(b.first, at);
        at += b.vertices.size();
    }
    EXPECT_EQ(c.vertices, at);
    EXPECT_EQ(at, 6u + 6 + 18);
    EXPECT_TRUE(c.masked);

    begin();
    rect(0, 0, 10, 10);
    end();
    EXPECT_FALSE(chunks[0].masked);
}

// The path a polygon takes: x-monotone outlines by the strip, or from kHeightsFromVertices vertices on by
// the height texture; every other outline, and a monotone one when asked, by the stencil. Outlines that
// enclose nothing draw nothing; vertices that are not finite are left out.
TEST_F(FrameBuilderTest, PolygonTakesThePathItsOutlineAllows) {
    // x-monotone, n vertices in all: a zigzag from (0, 100) to (100, 100) above the closing edge.
    const auto curve = [](int n) {
        std::vector<ofVec2f> v;
        for (int i = 0; i < n; ++i)
            v.emplace_back(100.0f * i / (n - 1), i == 0 || i == n - 1 ? 100.0f : 50.0f + (i % 2) * 20);
        return v;
    };
    const std::vector<ofVec2f> bowTie = {{0, 0}, {100, 100}, {100, 0}, {0, 100}};
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<ofVec2f> curveWithNaN = curve(5);
    curveWithNaN.insert(curveWithNaN.begin() + 2, ofVec2f(kNaN, 3));
    // A long curve with vertex k changed: the outline's checks take four vertices at a time where the CPU
    // has AVX, then two, then one, so k in each place of a four (below) and in the tails.
    const auto longWith = [&](std::size_t k, ofVec2f p) {
        std::vector<ofVec2f> v = curve(300);
        v[k] = p;
        return v;
    };
    const auto backAt = [&](std::size_t k) { return longWith(k, ofVec2f(curve(300)[k - 1].x - 0.01f, 60)); };
    struct Case {
        const char* name;
        std::vector<ofVec2f> outline;
        Path path;
        std::vector<Shape> batches;
    };
    // clang-format off
    const Case cases[] = {
        {"short curve", curve(5), Path::AUTO, {{DRAW, PLAIN, ALPHA, 4 * 6}}},
        {"long curve", curve(32), Path::AUTO, {{DRAW, MASKED, ALPHA, 6}}},
        {"just short of long", curve(31), Path::AUTO, {{DRAW, PLAIN, ALPHA, 30 * 6}}},
        {"any outline", bowTie, Path::AUTO,
         {{Kind::STENCIL_FAN, PLAIN, ALPHA, 2 * 3}, {Kind::STENCIL_COVER, PLAIN, ALPHA, 6}}},
        {"x goes back", {{0, 0}, {0, 10}, {10, 10}, {0, 20}}, Path::AUTO,
         {{Kind::STENCIL_FAN, PLAIN, ALPHA, 2 * 3}, {Kind::STENCIL_COVER, PLAIN, ALPHA, 6}}},
        {"stencil asked for", curve(5), Path::STENCIL,
         {{Kind::STENCIL_FAN, PLAIN, ALPHA, 3 * 3}, {Kind::STENCIL_COVER, PLAIN, ALPHA, 6}}},
        {"strip asked for, outline not monotone", bowTie, Path::STRIP,
         {{Kind::STENCIL_FAN, PLAIN, ALPHA, 2 * 3}, {Kind::STENCIL_COVER, PLAIN, ALPHA, 6}}},
        {"heights asked for", curve(5), Path::HEIGHTS, {{DRAW, MASKED, ALPHA, 6}}},
        {"columns asked for", curve(5), Path::COLUMNS, {{DRAW, PLAIN, ALPHA, 100 * 6}}},
        {"NaN vertex left out", curveWithNaN, Path::AUTO, {{DRAW, PLAIN, ALPHA, 4 * 6}}},
        {"infinite vertex left out", {{0, 100}, {50, inf}, {50, 50}, {100, 100}}, Path::AUTO,
         {{DRAW, PLAIN, ALPHA, 2 * 6}}},
        {"two finite vertices", {{0, 100}, {50, kNaN}, {kNaN, 50}, {100, 100}}, Path::AUTO, {}},
        {"one height", {{0, 50}, {50, 50}, {100, 50}}, Path::AUTO, {}},
        {"two vertices", {{0, 50}, {50, 60}}, Path::AUTO, {}},
        {"long curve, x goes back at an even vertex", backAt(150), Path::AUTO,
         {{Kind::STENCIL_FAN, PLAIN, ALPHA, 298 * 3}, {Kind::STENCIL_COVER, PLAIN, ALPHA, 6}}},
        {"long curve, x goes back at an odd vertex", backAt(151), Path::AUTO,
         {{Kind::STENCIL_FAN, PLAIN, ALPHA, 298 * 3}, {Kind::STENCIL_COVER, PLAIN, ALPHA, 6}}},
        {"long curve, x goes back at the last vertex", backAt(299), Path::AUTO,
         {{Kind::STENCIL_FAN, PLAIN, ALPHA, 298 * 3}, {Kind::STENCIL_COVER, PLAIN, ALPHA, 6}}},
        {"long curve, NaN at an even vertex", longWith(150, ofVec2f(50, kNaN)), Path::AUTO, {{DRAW, MASKED, ALPHA, 6}}},
        {"long curve, infinity at an odd vertex", longWith(151, ofVec2f(inf, 50)), Path::AUTO,
         {{DRAW, MASKED, ALPHA, 6}}},
        {"long curve, NaN at the last vertex but one", longWith(298, ofVec2f(kNaN, 50)), Path::AUTO,
         {{DRAW, MASKED, ALPHA, 6}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.setPolygonPath(c.path);
        begin();
        polygon(c.outline);
        EXPECT_EQ(shapes(end()), c.batches);
    }
    frame.setPolygonPath(Path::AUTO);
    for (const std::size_t k : {1u, 2u, 3u, 4u, 149u, 152u, 297u}) {
        SCOPED_TRACE("long curve, changed at vertex " + std::to_string(k));
        begin();
        polygon(backAt(k));
        EXPECT_EQ(shapes(end()), (std::vector<Shape>{{Kind::STENCIL_FAN, PLAIN, ALPHA, 298 * 3},
                                                     {Kind::STENCIL_COVER, PLAIN, ALPHA, 6}}));
        begin();
        polygon(longWith(k, ofVec2f(50, kNaN)));
        EXPECT_EQ(shapes(end()), (std::vector<Shape>{{DRAW, MASKED, ALPHA, 6}}));
    }
}

// The spans the height texture and the column quads take from an outline: at each framebuffer column's
// centre, between the curve and the closing edge. Here the curve falls from (0, 100) to (100, 0) and the
// closing edge runs along y = 100, so column j spans (99.5 - j, 100) at scale 1: the height texture keeps
// the rows whose centre lies inside, [100 - j, 100).
TEST_F(FrameBuilderTest, ColumnSpansAreTheOutlinesInsideAtEachColumnCentre) {
    const std::vector<ofVec2f> wedge = {{0, 100}, {100, 0}, {100, 100}};
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        frame.setPixelScale(scale);
        frame.setPolygonPath(Path::HEIGHTS);
        begin();
        polygon(wedge);
        const std::vector<Batch> batches = end();
        ASSERT_EQ(batches.size(), 2u);
        const Batch& b = batches[1];
        ASSERT_EQ(b.vertices.size(), 6u);
        EXPECT_EQ(b.program, MASKED);
        for (const ofGLFrameBuilder::Vertex& v : b.vertices) {
            EXPECT_EQ(v.u, -1.0f);  // the fragment's own column
            EXPECT_EQ(v.v, 0.5f);   // of the chunk's first row
            EXPECT_TRUE(v.x == 0.0f || v.x == 100.0f) << v.x;
            EXPECT_TRUE(v.y == 0.0f || v.y == 100.0f) << v.y;
        }
        const int fbWidth = static_cast<int>(kWidth * scale);
        const std::vector<ofGLFrameBuilder::MaskValue>& mask = chunks[0].mask;
        ASSERT_EQ(mask.size(), 2u * (ofGLFrameBuilder::kMaskAtlasTexels + fbWidth));
        const ofGLFrameBuilder::MaskValue* row = mask.data() + 2 * ofGLFrameBuilder::kMaskAtlasTexels;
        const int columns = static_cast<int>(100 * scale);
        for (int j : {0, 1, columns / 2, columns - 1}) {
            SCOPED_TRACE(j);
            EXPECT_EQ(row[2 * j], columns - j);
            EXPECT_EQ(row[2 * j + 1], columns);
        }
        for (int j : {columns, fbWidth - 1}) {  // right of the outline: no row
            EXPECT_EQ(row[2 * j], 0);
            EXPECT_EQ(row[2 * j + 1], 0);
        }

        frame.setPolygonPath(Path::COLUMNS);
        begin();
        polygon(wedge);
        const std::vector<Batch> quads = end();
        ASSERT_EQ(quads.size(), 2u);
        ASSERT_EQ(quads[1].vertices.size(), 6u * columns);
        EXPECT_EQ(quads[1].program, PLAIN);
        // Column j's quad: from x j to j + 1 and y 99.5 - j to 100, in framebuffer pixels.
        for (int j : {0, columns - 1}) {
            const ofGLFrameBuilder::Vertex* q = &quads[1].vertices[6 * j];
            EXPECT_FLOAT_EQ(q[0].x * scale, static_cast<float>(j));
            EXPECT_FLOAT_EQ(q[1].x * scale, static_cast<float>(j + 1));
            EXPECT_FLOAT_EQ(q[0].y * scale, 100 * scale - (j + 0.5f));
            EXPECT_FLOAT_EQ(q[2].y * scale, 100 * scale);
        }
    }
    frame.setPixelScale(1);
    frame.setPolygonPath(Path::AUTO);
}

// A column keeps the framebuffer rows whose centre lies strictly inside its span, as [first, end), with
// rows outside the framebuffer left out. Here a band from the curve at y = top to the closing edge at
// y = bottom across the first 100 columns.
TEST_F(FrameBuilderTest, ColumnKeepsTheRowsWhoseCentreLiesInsideItsSpan) {
    struct Case {
        const char* name;
        float top, bottom;
        int first, end;
    };
    const Case cases[] = {
        {"ends between centres", 10.2f, 20.2f, 10, 20},
        {"ends on centres, which stay out", 10.5f, 20.5f, 11, 20},
        {"ends a subpixel past centres", 10.5f - 1 / 256.0f, 20.5f + 1 / 256.0f, 10, 21},
        // Half a subpixel rounds away from zero, as the rasterizer snaps: the top onto a centre, which stays
        // out, the bottom past one.
        {"ends half a subpixel before centres", 10.5f - 1 / 512.0f, 20.5f + 1 / 512.0f, 11, 21},
        {"within one row, between centres", 10.6f, 11.4f, 11, 11},
        {"closing edge above the curve", 20.2f, 10.2f, 10, 20},
        {"above the window", -60.0f, -40.0f, 0, 0},
        {"from above the window", -60.0f, 5.2f, 0, 5},
        {"to below the window", 700.3f, 900.0f, 700, kHeight},
        {"below the window", 800.0f, 900.0f, kHeight, kHeight},
        // Coordinates whose subpixel positions are past 2^52, where every double is whole.
        {"from far above the window", -1e30f, 5.2f, 0, 5},
        {"to far below the window", 700.3f, 1e30f, 700, kHeight},
    };
    frame.setPolygonPath(Path::HEIGHTS);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin();
        polygon({{0, c.bottom}, {0, c.top}, {100, c.top}, {100, c.bottom}});
        end();
        const ofGLFrameBuilder::MaskValue* row = chunks[0].mask.data() + 2 * ofGLFrameBuilder::kMaskAtlasTexels;
        for (int j : {0, 50, 99}) {
            EXPECT_EQ(row[2 * j], c.first) << "column " << j;
            EXPECT_EQ(row[2 * j + 1], c.end) << "column " << j;
        }
    }
    frame.setPolygonPath(Path::AUTO);
}

// A long curve's spans are worked out by the workers while the frame goes on: the same spans, in its own
// row of the mask, and its quad's top and bottom put in before the chunk is handed on, for many curves a
// frame, drawn with drawPolygon or handed over with takePolygon. The wedge of the test above 20 px lower,
// with a vertex every quarter pixel (exact in float and on the subpixel grid, so the spans are exact).
TEST_F(FrameBuilderTest, LongCurvesSpansFromTheWorkersAreEachInTheirOwnRow) {
    std::vector<ofVec2f> wedge;
    for (int i = 0; i <= 400; ++i) wedge.emplace_back(i * 0.25f, 120 - i * 0.25f);
    wedge.emplace_back(100, 120);
    ASSERT_GE(wedge.size(), ofGLFrameBuilder::kSpanJobFromVertices);
    constexpr int kRows = 40;
    frame.setMaxMaskTexels(1 << 24);
    for (const bool take : {false, true}) {
        for (const float scale : {1.0f, 2.0f}) {
            SCOPED_TRACE(std::string(take ? "takePolygon" : "drawPolygon") + " at scale " + std::to_string(scale));
            frame.setPixelScale(scale);
            begin();
            std::vector<ofVec2f> given;
            for (int r = 0; r < kRows; ++r) {
                given.assign(wedge.begin(), wedge.end());
                if (take)
                    frame.takePolygon(given, style);
                else
                    frame.drawPolygon(given, style);
                rect(200, 0, 10, 10);  // between the curves, in their batch
            }
            const std::vector<Batch> batches = end();
            ASSERT_EQ(chunks.size(), 1u);
            // The curves' quads (u < 0), in drawing order, whichever batch they joined.
            std::vector<ofGLFrameBuilder::Vertex> quads;
            for (const Batch& b : batches)
                for (const ofGLFrameBuilder::Vertex& v : b.vertices)
                    if (v.u < 0) quads.push_back(v);
            ASSERT_EQ(quads.size(), 6u * kRows);
            for (int r = 0; r < kRows; ++r) {
                for (int k = 0; k < 6; ++k) {
                    const ofGLFrameBuilder::Vertex& v = quads[static_cast<std::size_t>(6 * r + k)];
                    EXPECT_EQ(v.v, r + 0.5f);
                    EXPECT_TRUE(v.x == 0.0f || v.x == 100.0f) << v.x;
                    EXPECT_EQ(v.y, k == 0 || k == 1 || k == 3 ? 20.0f : 120.0f);
                }
            }
            const int fbWidth = static_cast<int>(kWidth * scale), columns = static_cast<int>(100 * scale);
            const std::vector<ofGLFrameBuilder::MaskValue>& mask = chunks[0].mask;
            ASSERT_EQ(mask.size(), 2u * (ofGLFrameBuilder::kMaskAtlasTexels + kRows * fbWidth));
            for (int r = 0; r < kRows; ++r) {
                const ofGLFrameBuilder::MaskValue* row =
                    mask.data() + 2 * (ofGLFrameBuilder::kMaskAtlasTexels + r * fbWidth);
                int wrong = 0;
                for (int j = 0; j < fbWidth; ++j) {
                    const bool inside = j < columns;
                    wrong += row[2 * j] != (inside ? static_cast<int>(120 * scale) - j : 0);
                    wrong += row[2 * j + 1] != (inside ? static_cast<int>(120 * scale) : 0);
                }
                EXPECT_EQ(wrong, 0) << "row " << r;
            }
        }
    }
    frame.setPixelScale(1);
    frame.setMaxMaskTexels(65536);
}

// The height texture holds kMaxHeightRows rows a chunk and no more than the mask's texels allow; the
// polygons past either take the column quads, which light the same pixels.
TEST_F(FrameBuilderTest, HeightRowsPastTheMasksRoomTakeColumnQuads) {
    frame.setPolygonPath(Path::HEIGHTS);
    const std::vector<ofVec2f> wedge = {{0, 10}, {10, 0}, {10, 10}};
    const auto rows = [&](const std::vector<Batch>& batches) {
        std::size_t heights = 0, columns = 0;
        for (const Batch& b : batches) {
            if (b.kind != DRAW) continue;
            for (std::size_t i = 0; i < b.vertices.size(); i += 6) ++(b.vertices[i].u < 0 ? heights : columns);
        }
        return std::pair<std::size_t, std::size_t>(heights, columns);
    };
    struct Case {
        const char* name;
        int width;
        int maxTexels;
        int polygons;
        std::size_t heightRows;
    };
    for (const Case& c : {Case{"texels for two rows", 64, ofGLFrameBuilder::kMaskAtlasTexels + 2 * 64, 3, 2},
                          Case{"kMaxHeightRows", 16, 1 << 24, ofGLFrameBuilder::kMaxHeightRows + 2,
                               ofGLFrameBuilder::kMaxHeightRows}}) {
        SCOPED_TRACE(c.name);
        frame.setMaxMaskTexels(c.maxTexels);
        begin(c.width, 16);
        for (int i = 0; i < c.polygons; ++i) polygon(wedge);
        const auto [heights, columns] = rows(end());
        EXPECT_EQ(heights, c.heightRows);
        EXPECT_EQ(columns, (c.polygons - c.heightRows) * 10);  // a quad for each of the wedge's columns
        ASSERT_EQ(chunks.size(), 1u);
        EXPECT_EQ(chunks[0].mask.size(), 2u * (ofGLFrameBuilder::kMaskAtlasTexels + c.heightRows * c.width));
    }
    frame.setMaxMaskTexels(65536);

    frame.setPolygonPath(Path::AUTO);
}

// The mask's first rows: the font atlas, with everything where a glyph pixel is set and nothing where
// it is clear, then one row that keeps everything, which shapes in the masked program look up.
TEST_F(FrameBuilderTest, MaskStartsWithTheAtlasAndARowThatKeepsEverything) {
    begin();
    text("|", 0, 20);
    end();
    const std::vector<ofGLFrameBuilder::MaskValue>& mask = chunks[0].mask;
    ASSERT_EQ(mask.size(), 2u * ofGLFrameBuilder::kMaskAtlasTexels);
    const auto span = [&](float u, float v) {
        const std::size_t texel =
            static_cast<std::size_t>(v) * ofGLFrameBuilder::kMaskRowTexels + static_cast<std::size_t>(u);
        return std::pair<int, int>(mask[2 * texel], mask[2 * texel + 1]);
    };
    const std::pair<int, int> everyRow(INT16_MIN, INT16_MAX), noRow(0, 0);
    EXPECT_EQ(span(ofGLFrameBuilder::kAlwaysU, ofGLFrameBuilder::kAlwaysV), everyRow);
    EXPECT_EQ(span(ofGLFrameBuilder::kMaskRowTexels - 1, ofGLFrameBuilder::kAlwaysV), everyRow);
    // A space's cell is clear; a '|' has a set pixel in the middle of its cell.
    const int space = ' ', bar = '|';
    const auto cell = [](int c) {
        return std::pair<float, float>((c % ofBitmapFont::kAtlasColumns) * ofBitmapFont::kAdvance,
                                       (c / ofBitmapFont::kAtlasColumns) * ofBitmapFont::kCellHeight);
    };
    for (int dx = 0; dx < ofBitmapFont::kAdvance; ++dx)
        for (int dy = 0; dy < ofBitmapFont::kCellHeight; ++dy)
            EXPECT_EQ(span(cell(space).first + dx, cell(space).second + dy), noRow);
    int set = 0;
    for (int dx = 0; dx < ofBitmapFont::kAdvance; ++dx)
        for (int dy = 0; dy < ofBitmapFont::kCellHeight; ++dy)
            set += span(cell(bar).first + dx, cell(bar).second + dy) == everyRow;
    EXPECT_GT(set, 0);
    // The text's quad takes its cell's texels.
    const Batch& b = chunks[0].batches[1];
    ASSERT_EQ(b.vertices.size(), 6u);
    EXPECT_EQ(b.vertices[0].u, cell(bar).first);
    EXPECT_EQ(b.vertices[0].v, cell(bar).second);
    EXPECT_EQ(b.vertices[2].u, cell(bar).first + ofBitmapFont::kAdvance);
    EXPECT_EQ(b.vertices[2].v, cell(bar).second + ofBitmapFont::kCellHeight);
}

// Text makes a quad for each drawn byte whose cell reaches into the window, and none for the rest, so
// that a long text running far outside costs nothing there.
TEST_F(FrameBuilderTest, TextMakesQuadsOnlyForCellsInTheWindow) {
    struct Case {
        const char* name;
        std::string text;
        float x, y;
        std::size_t glyphs;
        float firstX;  // of the first quad
    };
    // clang-format off
    const Case cases[] = {
        {"inside", "Hello", 10, 20, 5, 10},
        {"bytes not drawn", "a\tb\x80", 10, 20, 2, 10},
        {"above", "a", 10, -3.5f, 0, 0},      // the cell's bottom just above the top
        {"touching the top", "a", 10, -3, 1, 10},
        {"touching the bottom", "a", 10, kHeight + 11, 1, 10},
        {"below", "a", 10, kHeight + 11.5f, 0, 0},
        {"partly left", "abcd", -17, 20, 2, -1},
        {"partly right", "abcd", kWidth - 4, 20, 1, kWidth - 4},
        {"runs far right", std::string(10000, 'x'), 0, 20, kWidth / 8 + 1, 0},
        {"x not a number", "abc", kNaN, 20, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin();
        text(c.text, c.x, c.y);
        const std::vector<Batch> batches = end();
        if (c.glyphs == 0) {
            EXPECT_EQ(batches.size(), 1u);  // the clear only
            continue;
        }
        ASSERT_EQ(batches.size(), 2u);
        EXPECT_EQ(batches[1].program, MASKED);
        ASSERT_EQ(batches[1].vertices.size(), 6 * c.glyphs);
        EXPECT_EQ(batches[1].vertices[0].x, c.firstX);
        EXPECT_EQ(batches[1].vertices[0].y, c.y - ofBitmapFont::kAscent);
        EXPECT_EQ(batches[1].vertices.back().x, c.firstX + 8.0f * (c.glyphs - 1));  // pen advances by drawn bytes
    }
}

// A mesh's triangles wholly outside the window are left out; one with a coordinate that is not a number
// is kept. Texture coordinates count as atlas texels only while the font is bound.
TEST_F(FrameBuilderTest, MeshDropsTrianglesOutsideTheWindow) {
    ofMesh mesh;
    mesh.setMode(OF_PRIMITIVE_TRIANGLES);
    for (const ofVec3f& v : {ofVec3f(10, 10, 0), ofVec3f(20, 10, 0), ofVec3f(10, 20, 0),         // inside
                             ofVec3f(-30, 10, 0), ofVec3f(-20, 10, 0), ofVec3f(-25, 20, 0),      // left
                             ofVec3f(-5, 10, 0), ofVec3f(5, 10, 0), ofVec3f(0, 20, 0),           // across the edge
                             ofVec3f(10, 800, 0), ofVec3f(20, 800, 0), ofVec3f(10, 900, 0),      // below
                             ofVec3f(kNaN, 10, 0), ofVec3f(2000, 10, 0), ofVec3f(2000, 20, 0)})  // right, but NaN
        mesh.addVertex(v);
    for (int i = 0; i < 15; ++i) mesh.addTexCoord({1, 2});
    for (bool font : {false, true}) {
        SCOPED_TRACE(font);
        begin();
        frame.draw(mesh, font, style);
        const std::vector<Batch> batches = end();
        ASSERT_EQ(batches.size(), 2u);
        ASSERT_EQ(batches[1].vertices.size(), 9u);
        EXPECT_EQ(batches[1].vertices[3].x, -5.0f);
        EXPECT_TRUE(std::isnan(batches[1].vertices[6].x));
        EXPECT_EQ(batches[1].program, font ? MASKED : PLAIN);
        EXPECT_EQ(batches[1].vertices[0].u, font ? 1.0f : ofGLFrameBuilder::kAlwaysU);
    }
}

// A quad starts at an even triangle of its batch, the two triangles of a pair (llvmpipe draws those as
// one rectangle): after an odd number of triangles the batch takes an empty one, three copies of its last
// vertex, that lights no pixel.
TEST_F(FrameBuilderTest, QuadsStartAtAnEvenTriangleOfTheirBatch) {
    begin();
    frame.draw(triangleMesh(100, 100, ofColor(1, 2, 3)), false, style);
    rect(0, 0, 10, 20);
    text("a", 200, 100);
    frame.draw(triangleMesh(300, 100, ofColor(1, 2, 3)), false, style);
    text("b", 400, 100);
    const std::vector<Batch> batches = end();
    ASSERT_EQ(batches.size(), 3u);
    const std::vector<ofGLFrameBuilder::Vertex>& plain = batches[1].vertices;
    ASSERT_EQ(plain.size(), 3u + 3 + 6);
    for (int i = 3; i < 6; ++i) {
        EXPECT_EQ(plain[i].x, plain[2].x);
        EXPECT_EQ(plain[i].y, plain[2].y);
    }
    EXPECT_EQ(plain[6].x, 0.0f);  // the rectangle's first corner
    EXPECT_EQ(plain[6].y, 0.0f);
    const std::vector<ofGLFrameBuilder::Vertex>& masked = batches[2].vertices;
    ASSERT_EQ(masked.size(), 6u + 3 + 3 + 6);
    EXPECT_EQ(masked[9].x, masked[8].x);
    EXPECT_EQ(masked[11].y, masked[8].y);
    EXPECT_EQ(masked[12].x, 400.0f);  // the glyph's first corner
}

// A line is a quad of the line width around it, cut square at the ends; an outline is four bands that
// meet without overlap, so that a translucent one has no darker corners. Nothing for a line of no length
// or width.
TEST_F(FrameBuilderTest, LinesAndOutlinesAreQuadsOfTheLineWidth) {
    style.lineWidth = 2;
    begin();
    frame.drawLine(0, 10, 10, 10, style);
    frame.drawLine(5, 5, 5, 5, style);
    frame.drawLine(0, 0, kNaN, 0, style);
    style.lineWidth = 0;
    frame.drawLine(0, 0, 10, 0, style);
    std::vector<Batch> batches = end();
    ASSERT_EQ(batches.size(), 2u);
    ASSERT_EQ(batches[1].vertices.size(), 6u);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& v : batches[1].vertices) {
        x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    }
    EXPECT_EQ(x0, 0.0f);
    EXPECT_EQ(x1, 10.0f);
    EXPECT_EQ(y0, 9.0f);
    EXPECT_EQ(y1, 11.0f);

    style.lineWidth = 4;
    style.bFill = OF_OUTLINE;
    style.color = ofColor(255, 255, 255, 128);
    begin();
    frame.drawRectangle(100, 100, 50, 30, style);
    batches = end();
    style = ofStyle();
    ASSERT_EQ(batches.size(), 2u);
    const auto& vs = batches[1].vertices;
    ASSERT_EQ(vs.size(), 4u * 6);
    EXPECT_FALSE(batches[1].opaque);
    double area = 0;
    for (std::size_t i = 0; i < vs.size(); i += 3) {
        const double cross =
            (vs[i + 1].x - vs[i].x) * (vs[i + 2].y - vs[i].y) - (vs[i + 2].x - vs[i].x) * (vs[i + 1].y - vs[i].y);
        area += std::abs(cross) / 2;
    }
    EXPECT_DOUBLE_EQ(area, 54.0 * 34 - 46.0 * 26);  // the ring between the outer and inner edges, once
}

// A batch knows where its first translucent triangle starts, so that the opaque ones before it can be
// drawn without blending; a translucent vertex inside a triangle counts for the whole triangle.
TEST_F(FrameBuilderTest, BatchKnowsWhereItsFirstTranslucentTriangleStarts) {
    begin();
    style.color = ofColor(10, 20, 30);
    rect(0, 0, 10, 10);
    style.color = ofColor(10, 20, 30, 128);
    rect(5, 0, 10, 10);
    style.color = ofColor(10, 20, 30);
    rect(10, 0, 10, 10);
    std::vector<Batch> batches = end();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_FALSE(batches[1].opaque);
    EXPECT_EQ(batches[1].vertices.size(), 18u);
    EXPECT_EQ(batches[1].firstTranslucent, 6u);

    begin();
    style.color = ofColor(10, 20, 30);
    text("a", 100, 100);
    const ofColor translucent(0, 0, 0, 128);
    frame.draw(triangleMesh(100, 100, ofColor(4, 5, 6), &translucent), false, style);
    batches = end();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_FALSE(batches[1].opaque);
    EXPECT_EQ(batches[1].firstTranslucent, 6u);  // its third vertex is translucent

    begin();
    rect(0, 0, 10, 10);
    batches = end();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_TRUE(batches[1].opaque);
}

// A frame of the graphs' kind (a full-window gradient, then per row a long curve, a box, a label and a
// separator, all in one blend mode) comes to two draw calls: the gradient in the smooth program, all the
// rest in the masked one.
TEST_F(FrameBuilderTest, FrameOfManyRowsComesToTwoBatches) {
    begin();
    frame.drawBackgroundGradient(ofColor(0), ofColor(10), OF_GRADIENT_CIRCULAR, style);
    style.lineWidth = 2;
    for (int r = 0; r < 32; ++r) {
        const float top = r * 24.0f;
        std::vector<ofVec2f> curve = {{0, top + 24}};
        for (int i = 0; i <= 64; ++i) curve.emplace_back(i * 16.0f, top + 4 + (i % 5) * 4);
        curve.emplace_back(1024, top + 24);
        style.color = ofColor(100, 100, 100);
        polygon(curve);
        style.color = ofColor(50, 50, 50);
        rect(500, top, 24, 14);
        style.color = ofColor(255, 255, 255);
        text("1", 508, top + 11);
        style.color = ofColor(180, 180, 180);
        frame.drawLine(0, top + 24, 1024, top + 24, style);
    }
    const std::vector<Batch> batches = end();
    EXPECT_TRUE(batches[1].background);
    const std::vector<Shape> got = shapes(batches);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].program, SMOOTH);
    EXPECT_EQ(got[1].program, MASKED);
    EXPECT_EQ(got[1].vertices, 32u * 4 * 6);
}

constexpr std::size_t kMaxChunk = ofGLFrameBuilder::kMaxChunkVertices;

// Rectangle i of a heavy frame: a pixel of its own, so that its vertices tell which one it is.
void numberedRect(FrameBuilderTest& t, std::size_t i) {
    t.rect(static_cast<float>(i % kWidth), static_cast<float>(i / kWidth), 1, 1);
}
std::size_t rectNumber(const ofGLFrameBuilder::Vertex* quad) {
    float x = quad[0].x, y = quad[0].y;
    for (int k = 1; k < 6; ++k) {
        x = std::min(x, quad[k].x);
        y = std::min(y, quad[k].y);
    }
    return static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
}

// A frame far heavier than an ordinary one is handed on as it is built, whenever its unsent part reaches
// kMaxChunkVertices: chunks numbered from 0, only the last flagged, each non-last one just past the bound,
// and together every rectangle once, in drawing order. The frame after it first hands on kEarlyChunks
// chunks of kChunkVertices, the first with the clear.
TEST_F(FrameBuilderTest, HeavyFrameGoesInBoundedChunksWithNothingLostOrRepeated) {
    const std::size_t rects = (3 * kMaxChunk + kMaxChunk / 2) / 6;
    ASSERT_LT(rects, static_cast<std::size_t>(kWidth) * kHeight);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "after a light frame" : "after a heavy frame");
        begin();
        for (std::size_t i = 0; i < rects; ++i) numberedRect(*this, i);
        frame.endFrame();
        const std::size_t early = round == 0 ? 0 : ofGLFrameBuilder::kEarlyChunks;
        const std::size_t earlyVertices = early * (ofGLFrameBuilder::kChunkVertices / 6 + 1) * 6;
        const std::size_t boundedVertices = (kMaxChunk / 6 + 1) * 6;  // whole rectangles past the bound
        ASSERT_EQ(chunks.size(), early + (rects * 6 - earlyVertices) / boundedVertices + 1);
        EXPECT_EQ(chunks.front().batches.front().kind, Kind::CLEAR);
        std::vector<std::size_t> seen;
        for (std::size_t k = 0; k < chunks.size(); ++k) {
            const SentChunk& c = chunks[k];
            SCOPED_TRACE(k);
            EXPECT_EQ(c.index, static_cast<int>(k));
            EXPECT_EQ(c.last, k + 1 == chunks.size());
            // Handed on at the first rectangle past the bound.
            if (k < early) {
                EXPECT_GE(c.vertices, ofGLFrameBuilder::kChunkVertices);
                EXPECT_LT(c.vertices, ofGLFrameBuilder::kChunkVertices + 6);
            } else if (!c.last) {
                EXPECT_GE(c.vertices, kMaxChunk);
                EXPECT_LT(c.vertices, kMaxChunk + 6);
            }
            std::size_t at = 0;
            for (const Batch& b : c.batches) {
                EXPECT_EQ(b.first, at);
                at += b.vertices.size();
                if (b.kind == Kind::CLEAR) {
                    EXPECT_EQ(k, 0u) << "one clear, at the start";
                    continue;
                }
                ASSERT_EQ(b.vertices.size() % 6, 0u);
                for (std::size_t v = 0; v < b.vertices.size(); v += 6) seen.push_back(rectNumber(&b.vertices[v]));
            }
            EXPECT_EQ(c.vertices, at);
        }
        ASSERT_EQ(seen.size(), rects);
        std::size_t outOfOrder = 0;
        for (std::size_t i = 0; i < rects; ++i) outOfOrder += seen[i] != i;
        EXPECT_EQ(outOfOrder, 0u);
    }
}

// Each chunk of a heavy frame takes its own mask: the atlas, then the column spans of its own HEIGHTS
// polygons only, which its vertices number from the chunk's first row.
TEST_F(FrameBuilderTest, EachChunkOfAHeavyFrameCarriesItsOwnMaskRows) {
    frame.setPolygonPath(Path::HEIGHTS);
    const std::vector<ofVec2f> wedge = {{0, 100}, {100, 0}, {100, 100}};
    constexpr int kBlocks = 3;
    begin();
    for (int k = 0; k < kBlocks; ++k) {
        polygon(wedge);
        text("a", 200, 200);
        for (std::size_t i = 0; i < kMaxChunk / 6 + 1; ++i) numberedRect(*this, i);
    }
    frame.endFrame();
    frame.setPolygonPath(Path::AUTO);
    ASSERT_EQ(chunks.size(), static_cast<std::size_t>(kBlocks + 1));  // the last: nothing drawn after the bound
    const std::vector<ofGLFrameBuilder::MaskValue>& first = chunks[0].mask;
    for (int k = 0; k < kBlocks; ++k) {
        SCOPED_TRACE(k);
        const SentChunk& c = chunks[static_cast<std::size_t>(k)];
        EXPECT_TRUE(c.masked);
        ASSERT_EQ(c.mask.size(), 2u * (ofGLFrameBuilder::kMaskAtlasTexels + kWidth)) << "one row of spans";
        EXPECT_TRUE(std::equal(c.mask.begin(), c.mask.end(), first.begin())) << "the same atlas and spans";
        std::size_t heightVertices = 0;
        for (const Batch& b : c.batches)
            for (const ofGLFrameBuilder::Vertex& v : b.vertices)
                if (v.u < 0) {
                    EXPECT_EQ(v.v, 0.5f);  // the chunk's first row
                    ++heightVertices;
                }
        EXPECT_EQ(heightVertices, 6u);
    }
    const ofGLFrameBuilder::MaskValue* row = first.data() + 2 * ofGLFrameBuilder::kMaskAtlasTexels;
    EXPECT_EQ(row[0], 100);  // the wedge at column 0: the rows [100, 100), none
    EXPECT_EQ(row[1], 100);
    EXPECT_TRUE(chunks.back().last);
    EXPECT_FALSE(chunks.back().masked);
}

// Once the cancel check says the program is to end, nothing more of the frame is handed on, not even
// its last chunk at endFrame; a frame begun after that goes on as usual.
TEST_F(FrameBuilderTest, FrameCancelledAtExitHandsOnNothingMore) {
    struct Case {
        const char* name;
        std::size_t rects;         // drawn in all
        std::size_t cancelAfter;   // rectangles drawn when the check starts saying true
        std::size_t chunksBefore;  // handed on by then
    };
    const Case cases[] = {
        {"light frame", 10, 5, 0},
        {"heavy frame, before its first chunk", 3 * kMaxChunk / 6, kMaxChunk / 12, 0},
        {"heavy frame, after its first chunk", 3 * kMaxChunk / 6, kMaxChunk / 6 + 10, 1},
        {"at endFrame", 10, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cancelled = false;
        begin();
        for (std::size_t i = 0; i < c.rects; ++i) {
            if (i == c.cancelAfter) {
                EXPECT_EQ(chunks.size(), c.chunksBefore);
                cancelled = true;
            }
            numberedRect(*this, i);
        }
        cancelled = cancelled || c.cancelAfter == c.rects;
        frame.endFrame();
        EXPECT_EQ(chunks.size(), c.chunksBefore);
        for (const SentChunk& s : chunks) EXPECT_FALSE(s.last);

        cancelled = false;
        begin();
        rect(0, 0, 10, 10);
        frame.endFrame();
        ASSERT_FALSE(chunks.empty()) << "the next frame";
        EXPECT_TRUE(chunks.back().last);
        EXPECT_EQ(chunks.back().vertices, 6u);
    }
}

}  // namespace
