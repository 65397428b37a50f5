// The value mapping, the filled curve and the zero line of the line-type graphs.
#include <cstring>
#include <limits>
#include <list>
#include <vector>

#include "ValueScale.h"
#include "graph_test_support.h"

namespace {

const double kMax = std::numeric_limits<double>::max();

// One drawing of a sub-graph: the rectangle, values and scale that go in, and the polygon and zero
// line expected back. The polygon starts and ends on the baseline at the rectangle's two sides.
struct CurveCase {
    const char* what;
    ofRectangle rect;
    std::vector<double> values;
    double minimum, maximum;
    std::vector<ofVec2f> vertices;
    bool zeroLine;
    // Height of the zero line, read only when zeroLine is true; the polygon's baseline is spelled
    // out in vertices.
    float y0;
};

// clang-format off
const CurveCase kCurveCases[] = {
    {"plain", {0, 0, 100, 50}, {0.5, 1.0}, 0, 1, {{0, 50}, {0, 25}, {25, 25}, {75, 0}, {100, 0}, {100, 50}}, false, 50},
    {"symmetric", {0, 100, 200, 80}, {-1, 2}, -1, 2,
     {{0, 140}, {0, 160}, {50, 160}, {150, 100}, {200, 100}, {200, 140}}, true, 140},
    {"one value", {10, 20, 90, 30}, {0.25}, 0, 1, {{10, 50}, {10, 42.5f}, {55, 42.5f}, {100, 42.5f}, {100, 50}}, false, 50},
    {"symmetric extremes", {0, 100, 200, 80}, {2, -2}, -2, 2,
     {{0, 140}, {0, 100}, {50, 100}, {150, 180}, {200, 180}, {200, 140}}, true, 140},
    // Seven slots of 1024 / 7 px: the slot is divided in single precision (146.285721) and the centres summed
    // in double; a slot divided in double precision would put four of the seven centres elsewhere
    // (219.428574, 658.285706, 804.571411 and 950.857117).
    {"seven slots", {0, 0, 1024, 768}, {0, 0.5, 1, 0.25, 0.75, 0.125, 1}, 0, 1,
     {{0, 768}, {0, 768}, {73.1428604f, 768}, {219.428589f, 384}, {365.714294f, 0}, {512, 576}, {658.285767f, 192},
      {804.571472f, 672}, {950.857178f, 0}, {1024, 0}, {1024, 768}}, false, 768},
    // Huge finite values, where multiplying first would overflow: maximum still reaches the top edge.
    {"plain 1e308", {0, 0, 100, 50}, {1e308, 5e307}, 0, 1e308,
     {{0, 50}, {0, 0}, {25, 0}, {75, 25}, {100, 25}, {100, 50}}, false, 50},
    {"plain largest double", {0, 0, 100, 50}, {kMax, kMax / 4}, 0, kMax,
     {{0, 50}, {0, 0}, {25, 0}, {75, 37.5f}, {100, 37.5f}, {100, 50}}, false, 50},
    {"symmetric 1e308", {0, 100, 200, 80}, {-1e308, 0, 1e308, -1}, -1e308, 1e308,
     {{0, 140}, {0, 180}, {25, 180}, {75, 140}, {125, 100}, {175, 140}, {200, 140}, {200, 140}}, true, 140},
    {"symmetric largest double", {0, 100, 200, 80}, {kMax, -kMax, kMax / 2, 0}, -1, kMax,
     {{0, 140}, {0, 100}, {25, 100}, {75, 180}, {125, 120}, {175, 140}, {200, 140}, {200, 140}}, true, 140},
};
// clang-format on

class FilledCurveTest : public RecordingTest {
protected:
    // Checks one row's recorded calls against a case: the polygon, its colour, then the zero line.
    void expectCurve(const CurveCase& c, const std::string& kind) {
        const auto& calls = rec->calls();
        const auto shapes = callsOf(ofRecordedCall::END_SHAPE);
        // A failed ASSERT leaves only this helper, so the calling loop goes on with the next case.
        ASSERT_EQ(shapes.size(), 1u) << kind << " " << c.what;
        EXPECT_EQ(shapes[0].vertices, c.vertices) << kind << " " << c.what;
        EXPECT_EQ(shapes[0].style.color, kGraphColor);
        EXPECT_EQ(shapes[0].style.bFill, OF_FILLED);
        // The shape opens with ofBeginShape then ofFill, and the colour is set before every value's vertex.
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[0].kind, ofRecordedCall::BEGIN_SHAPE);
        EXPECT_EQ(calls[1].kind, ofRecordedCall::SET_FILL);
        // One colour call for each value, plus one for the zero line where it is drawn.
        EXPECT_EQ(callsOf(ofRecordedCall::SET_COLOR).size(), c.values.size() + (c.zeroLine ? 1 : 0));
        const auto lines = callsOf(ofRecordedCall::LINE);
        if (!c.zeroLine) {
            EXPECT_TRUE(lines.empty()) << kind << " " << c.what;
            return;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].args, F({c.rect.x, c.y0, c.rect.x + c.rect.width, c.y0}));
        EXPECT_EQ(lines[0].style.color, kZeroLineColor);
        EXPECT_EQ(lines[0].style.lineWidth, 1.25f);
        EXPECT_EQ(calls.back().kind, ofRecordedCall::LINE);  // over the fill
    }
    Graph::GraphState state;
};

TEST_F(FilledCurveTest, LineGraphVertices) {
    LineGraph g(&state);
    for (const auto& c : kCurveCases) {
        rec->clearCalls();
        DataContainer<std::vector<double>> d;
        d.samples = c.values;
        // The scale is set by hand rather than widened from the samples, so these cases test the
        // mapping alone.
        d.minimum = c.minimum;
        d.maximum = c.maximum;
        g.drawSubGraph("/a", d, c.rect);
        expectCurve(c, "LineGraph");
    }
}

TEST_F(FilledCurveTest, HistoryAndScopeDrawTheSameCurve) {
    LineGraphHistory h(&state);
    ScopeWithHistory s(&state);
    for (const auto& c : kCurveCases) {
        rec->clearCalls();
        DataContainer<std::list<double>> l;
        // The history keeps a list and the scope a vector; the same numbers in both must give the
        // same polygon.
        l.samples.assign(c.values.begin(), c.values.end());
        l.minimum = c.minimum;
        l.maximum = c.maximum;
        h.drawSubGraph("/a", l, c.rect);
        expectCurve(c, "LineGraphHistory");

        rec->clearCalls();
        DataContainer<std::vector<double>> v;
        v.samples = c.values;
        v.minimum = c.minimum;
        v.maximum = c.maximum;
        v.writeIndex = 1;  // the write position is not drawn
        s.drawSubGraph("/a", v, c.rect);
        expectCurve(c, "ScopeWithHistory");
    }
}

// Curves longer than the blocks the values are mapped in, ending before, at and after a block's end, with
// non-finite and huge values among them: every vertex and every colour call as one value at a time.
TEST_F(FilledCurveTest, LongCurvesAsOneValueAtATime) {
    const double inf = std::numeric_limits<double>::infinity();
    LineGraphHistory h(&state);
    LineGraph g(&state);
    for (const std::size_t n : {255u, 256u, 257u, 511u, 512u, 513u, 1000u, 4095u}) {
        std::vector<double> values(n);
        for (std::size_t i = 0; i < n; ++i) values[i] = static_cast<double>(i % 37) / 9.0 - 1.5;
        values[n / 3] = inf;
        values[n / 2] = std::numeric_limits<double>::quiet_NaN();
        values[n - 2] = kMax;  // overflows the product on the symmetric scale
        DataContainer<std::list<double>> l;
        l.samples.assign(values.begin(), values.end());
        l.minimum = -1.5;
        l.maximum = 1e308;
        const ofRectangle rect(3, 40, 1021, 23);
        // The curve as drawn one value at a time.
        const ValueScale scale(l, rect);
        const float y0 = static_cast<float>(scale.baselineY());
        std::vector<ofVec2f> expected{{rect.x, y0}, {rect.x, static_cast<float>(scale.y(values.front()))}};
        const double slot = rect.width / static_cast<float>(n), half = slot * 0.5;
        for (std::size_t i = 0; i < n; ++i)
            expected.emplace_back(
                static_cast<float>(static_cast<uint32_t>(i) * slot + static_cast<double>(rect.x) + half),
                static_cast<float>(scale.y(values[i])));
        expected.emplace_back(rect.x + rect.width, static_cast<float>(scale.y(values.back())));
        expected.emplace_back(rect.x + rect.width, y0);

        for (const bool list : {true, false}) {
            rec->clearCalls();
            if (list) {
                h.drawSubGraph("/a", l, rect);
            } else {
                DataContainer<std::vector<double>> v;
                v.samples = values;
                v.minimum = l.minimum;
                v.maximum = l.maximum;
                g.drawSubGraph("/a", v, rect);
            }
            const auto shapes = callsOf(ofRecordedCall::END_SHAPE);
            ASSERT_EQ(shapes.size(), 1u);
            ASSERT_EQ(shapes[0].vertices.size(), expected.size()) << n;
            for (std::size_t k = 0; k < expected.size(); ++k) {
                const ofVec2f got = shapes[0].vertices[k], want = expected[k];
                EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                    << (list ? "list" : "vector") << " n " << n << " vertex " << k << ": " << got.x << ", " << got.y
                    << " one at a time " << want.x << ", " << want.y;
            }
            EXPECT_EQ(callsOf(ofRecordedCall::SET_COLOR).size(), n + 1) << n;  // and the zero line's
        }
    }
}

TEST_F(FilledCurveTest, NoValuesDrawNoCurveButTheZeroLineStays) {
    LineGraph g(&state);
    DataContainer<std::vector<double>> d;
    g.drawSubGraph("/a", d, ofRectangle(0, 0, 100, 50));
    // With the default scale of 0 to 1 and no samples, not even a colour or fill call may be made.
    EXPECT_TRUE(rec->calls().empty());
    d.minimum = -1;
    d.maximum = 1;
    g.drawSubGraph("/a", d, ofRectangle(0, 0, 100, 50));
    const auto d2 = draws();
    ASSERT_EQ(d2.size(), 1u);
    // The scale of -1 to 1 puts zero in the middle of the 50 px height, at y 25.
    EXPECT_EQ(d2[0].args, F({0, 25, 100, 25}));
}

}  // namespace
