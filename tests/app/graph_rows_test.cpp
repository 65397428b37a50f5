// The row drawing every graph kind shares: border, row heights, labels, separators, row order, style.
#include <cmath>
#include <limits>

#include "graph_test_support.h"

namespace {

// A graph reads its area through the pointer to this state, so each test sets state.area before it
// draws.
class GraphRowsTest : public RecordingTest {
protected:
    Graph::GraphState state;
};

TEST_F(GraphRowsTest, EmptyGraphDrawsOnlyTheTopBorderInItsKindsColour) {
    state.area = ofRectangle(10, 20, 300, 100);
    for (const auto& kind : allGraphKinds()) {
        std::unique_ptr<Graph> g(kind.make(&state));
        // All kinds draw into the same recorder, so without this clear the single-call check would
        // fail from the second kind on.
        rec->clearCalls();
        g->draw();
        const auto d = draws();
        ASSERT_EQ(d.size(), 1u) << kind.name;
        EXPECT_EQ(d[0].kind, ofRecordedCall::LINE);
        EXPECT_EQ(d[0].args, F({10, 20, 310, 20})) << kind.name;
        EXPECT_EQ(d[0].style.color, kind.border) << kind.name;
        EXPECT_EQ(d[0].style.lineWidth, 1.0f) << kind.name;  // the border never sets the width
        EXPECT_EQ(ofGetStyle().color, kind.border);
        EXPECT_EQ(g->getNumSubGraphs(), 0u);
    }
}

TEST_F(GraphRowsTest, OneRowFillsTheWholeArea) {
    state.area = ofRectangle(0, 0, 1024, 768);
    BarChart g(&state);
    addValues(g, "/a", {});
    g.draw();
    const auto d = draws();
    // One border line, three labels of two calls each (box, then text) and one separator: 1 + 3 *
    // 2 + 1 = 8. The message carries no values, so no bar adds a call.
    ASSERT_EQ(d.size(), 8u);
    // border, then name, top and bottom labels, then the separator
    EXPECT_EQ(d[0].args, F({0, 0, 1024, 0}));
    EXPECT_EQ(d[0].style.color, kWhite);
    // A character is 8 px wide, so "/a" takes 16 px and right-aligned text starts at 1024 - 16 =
    // 1008. The box starts 2 px further left and is 4 px wider than the text; its negative height
    // runs it upward, from y 14 to y 2.
    EXPECT_EQ(d[1].args, F({1006, 14, 20, -12}));
    EXPECT_EQ(d[1].style.color, ofColor(100, 100, 100, 255));
    EXPECT_EQ(d[2].text, "/a");
    EXPECT_EQ(d[2].args, F({1008, 12}));
    EXPECT_EQ(d[2].style.color, kTextColor);
    // The scale labels are centred: "1" is 8 px wide, so its text starts at 512 - 4 = 508 and its
    // box at 506.
    EXPECT_EQ(d[3].args, F({506, 14, 12, -12}));
    EXPECT_EQ(d[3].style.color, ofColor(50, 50, 50, 255));
    EXPECT_EQ(d[4].text, "1");
    EXPECT_EQ(d[4].args, F({508, 12}));
    EXPECT_EQ(d[4].style.color, kWhite);
    // The bottom label's baseline lies 4 px above the row's bottom, 768 - 4 = 764, and the box
    // starts 2 px below that baseline.
    EXPECT_EQ(d[5].args, F({506, 766, 12, -12}));
    EXPECT_EQ(d[5].style.color, ofColor(50, 50, 50, 255));
    EXPECT_EQ(d[6].text, "0");
    EXPECT_EQ(d[6].args, F({508, 764}));
    EXPECT_EQ(d[7].kind, ofRecordedCall::LINE);
    EXPECT_EQ(d[7].args, F({0, 768, 1024, 768}));
    EXPECT_EQ(d[7].style.color, kSeparatorColor);
    EXPECT_EQ(d[7].style.lineWidth, 2.0f);
    // Nothing is restored afterwards.
    EXPECT_EQ(ofGetStyle().color, kSeparatorColor);
    EXPECT_EQ(ofGetStyle().lineWidth, 2.0f);
}

TEST_F(GraphRowsTest, RowRectangleIsHandedToTheKindsDrawing) {
    state.area = ofRectangle(0, 0, 1024, 768);
    LineGraph g(&state);
    addValues(g, "/a", {1});
    g.draw();
    const auto shapes = callsOf(ofRecordedCall::END_SHAPE);
    ASSERT_EQ(shapes.size(), 1u);
    // The value 1 is the top of the scale 0 to 1, so it maps to y 0. One value gets one slot 1024
    // px wide with its centre at 512; the curve is carried level to both edges and closed down to
    // the baseline at 768.
    EXPECT_EQ(shapes[0].vertices, (std::vector<ofVec2f>{{0, 768}, {0, 0}, {512, 0}, {1024, 0}, {1024, 768}}));
}

// Separator ys and top-label baselines for the row height's single-precision quotient, truncated to
// int32 and reduced to 16 bits, and the row top's 16-bit sums.
TEST_F(GraphRowsTest, RowHeightsAndSeparators) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        ofRectangle area;
        int rows;
        std::vector<float> separators;
    };
    const Case cases[] = {
        {{0, 0, 1024, 768}, 1, F({768})},
        {{0, 0, 1024, 768}, 5, F({153, 306, 459, 612, 765})},  // the last 3 px stay empty
        {{0, 0, 300, 100}, 3, F({33, 66, 99})},
        {{10, 20, 300, 100}, 3, F({33, 66, 99})},    // below the area's top
        {{0, 0, 100, 70000}, 1, F({4464})},          // 70000 mod 65536
        {{0, 0, 100, 80000}, 2, F({40000, 14464})},  // the row top wraps at 65536
        {{0, 0, 100, nan}, 2, F({0, 0})},            // NaN quotient: height 0
        {{0, 0, 100, 1e10f}, 1, F({0})},             // beyond int32: height 0
        {{0, 0, 100, -30}, 1, F({65506})},           // -30 as an unsigned 16-bit number
        {{0, 0, 100, 2}, 3, F({0, 0, 0})},           // rows thinner than a pixel
    };
    for (const auto& c : cases) {
        state.area = c.area;
        BarChart g(&state);
        for (int i = 0; i < c.rows; ++i) addValues(g, "/r" + std::to_string(i), {});
        rec->clearCalls();
        g.draw();
        const auto lines = callsOf(ofRecordedCall::LINE);
        ASSERT_EQ(lines.size(), c.separators.size() + 1);
        std::vector<float> ys, labelBaselines;
        for (size_t i = 1; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].args[1], lines[i].args[3]);
            EXPECT_EQ(lines[i].args[0], c.area.x);
            EXPECT_EQ(lines[i].args[2], c.area.x + c.area.width);
            ys.push_back(lines[i].args[1] - c.area.y);
        }
        EXPECT_EQ(ys, c.separators) << "area height " << c.area.height << ", rows " << c.rows;
        // The top label of each row sits just under its row top: the previous separator.
        const auto t = callsOf(ofRecordedCall::BITMAP_STRING);
        for (int i = 0; i < c.rows; ++i) {
            const float rowTop = i == 0 ? 0.0f : c.separators[i - 1];
            EXPECT_EQ(t[3 * i + 1].args[1], c.area.y + rowTop + 12) << "row " << i;
        }
    }
}

TEST_F(GraphRowsTest, ScaleLabels) {
    struct Case {
        std::vector<double> values;
        std::string top, bottom;
    };
    const Case cases[] = {
        {{}, "1", "0"},       {{0.5}, "1", "0"},         {{0.2, -0.7}, "1", "-1"},        {{2.5}, "2.5", "0"},
        {{5, -8}, "8", "-8"}, {{1.5e6}, "1.5e+06", "0"}, {{1234567}, "1.23457e+06", "0"},
    };
    state.area = ofRectangle(0, 0, 1024, 768);
    for (const auto& c : cases) {
        BarChart g(&state);
        addValues(g, "/a", c.values);
        rec->clearCalls();
        g.draw();
        EXPECT_EQ(texts(), (std::vector<std::string>{"/a", c.top, c.bottom})) << ::testing::PrintToString(c.values);
    }
    // The top label is centred: "1.5e+06" is 56 px wide.
    BarChart g(&state);
    addValues(g, "/a", {1.5e6});
    rec->clearCalls();
    g.draw();
    EXPECT_EQ(callsOf(ofRecordedCall::BITMAP_STRING)[1].args, F({484, 12}));
}

TEST_F(GraphRowsTest, RowsRunInByteWiseOrderOfTheNames) {
    state.area = ofRectangle(0, 0, 1024, 768);
    for (const auto& kind : allGraphKinds()) {
        std::unique_ptr<Graph> g(kind.make(&state));
        // Names are added in descending order, so the expected order cannot come from the order of
        // arrival. "/s/x10" comes before "/s/x2" because '1' is below '2'; the digits are not read
        // as numbers.
        for (int i = 11; i >= 0; --i) addValues(*g, "/s/x" + std::to_string(i), {0.5});
        addValues(*g, "/s/a", {0.5});
        addValues(*g, "/s/B", {0.5});
        rec->clearCalls();
        g->draw();
        std::vector<std::string> names;
        const auto t = texts();
        // Every third text is a row's name; the two between are its scale labels.
        for (size_t i = 0; i < t.size(); i += 3) names.push_back(t[i]);
        EXPECT_EQ(names, (std::vector<std::string>{"/s/B", "/s/a", "/s/x0", "/s/x1", "/s/x10", "/s/x11", "/s/x2",
                                                   "/s/x3", "/s/x4", "/s/x5", "/s/x6", "/s/x7", "/s/x8", "/s/x9"}))
            << kind.name;
        EXPECT_EQ(g->getNumSubGraphs(), 14u);
    }
}

// The style persists: the next graph's top border takes the separator's width and sets its own colour.
TEST_F(GraphRowsTest, NextTopBorderTakesTheWidthLeftByTheRows) {
    state.area = ofRectangle(0, 0, 1024, 768);
    for (const auto& kind : allGraphKinds()) {
        std::unique_ptr<Graph> g(kind.make(&state));
        addValues(*g, "/a", {-0.5, 0.5});
        // This draw is there for the style it leaves behind. Clearing the calls does not reset the
        // current style, so the second draw's border starts with the separator's width of 2.
        g->draw();
        rec->clearCalls();
        g->draw();
        const auto lines = callsOf(ofRecordedCall::LINE);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].style.lineWidth, 2.0f) << kind.name;
        EXPECT_EQ(lines[0].style.color, kind.border) << kind.name;
        EXPECT_EQ(ofGetStyle().lineWidth, 2.0f) << kind.name;
        EXPECT_EQ(ofGetStyle().color, kSeparatorColor) << kind.name;
        g->reset();
        EXPECT_EQ(g->getNumSubGraphs(), 0u);
        rec->clearCalls();
        // With no rows left only the border is drawn. It sets the colour but not the width, so the
        // 2 from the earlier rows remains.
        g->draw();
        EXPECT_EQ(draws().size(), 1u);
        EXPECT_EQ(ofGetStyle().color, kind.border);  // after no rows, the border's colour stays
        EXPECT_EQ(ofGetStyle().lineWidth, 2.0f);
    }
}

}  // namespace
