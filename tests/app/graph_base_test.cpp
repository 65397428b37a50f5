// Tests of the graph base: a sub-graph's container and its widening scale, the labelled text box, the state.
#include <limits>

#include "LineGraph.h"
#include "graph_test_support.h"

namespace {

using Vec = DataContainer<std::vector<double>>;

TEST(DataContainerTest, NewEntryHoldsNoValuesAndTheScaleZeroToOne) {
    Vec d;
    EXPECT_TRUE(d.samples.empty());
    EXPECT_EQ(d.minimum, 0.0);
    EXPECT_EQ(d.maximum, 1.0);
    EXPECT_EQ(d.writeIndex, 0u);
    DataContainer<std::list<double>> l;
    EXPECT_TRUE(l.samples.empty());
    EXPECT_EQ(l.maximum, 1.0);
}

TEST(DataContainerTest, UpdateMinMaxOnlyWidens) {
    struct Step {
        std::vector<double> samples;
        double minimum, maximum;
    };
    const Step steps[] = {
        {{0.2, -0.7}, -0.7, 1.0}, {{5, -8}, -8, 8}, {{0.1}, -8, 8}, {{}, -8, 8}, {{-3, 12, 4}, -8, 12},
    };
    Vec d;
    for (const auto& s : steps) {
        d.samples = s.samples;
        d.updateMinMax();
        EXPECT_EQ(d.minimum, s.minimum) << ::testing::PrintToString(s.samples);
        EXPECT_EQ(d.maximum, s.maximum) << ::testing::PrintToString(s.samples);
    }
}

TEST(DataContainerTest, OneValueRule) {
    Vec d;
    d.widen(3);
    EXPECT_EQ(d.minimum, 0.0);
    EXPECT_EQ(d.maximum, 3.0);
    d.widen(-0.5);
    EXPECT_EQ(d.minimum, -0.5);
    EXPECT_EQ(d.maximum, 3.0);
    d.widen(-7);  // one negative value widens both sides
    EXPECT_EQ(d.minimum, -7.0);
    EXPECT_EQ(d.maximum, 7.0);
    Vec e;
    e.widen(-2);
    EXPECT_EQ(e.minimum, -2.0);
    EXPECT_EQ(e.maximum, 2.0);
}

// A NaN in a list is passed over: it must not hide the numbers beside it, wherever it stands.
TEST(DataContainerTest, UpdateMinMaxPassesOverNaN) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& samples :
         {std::vector<double>{nan, 5, -3}, std::vector<double>{5, nan, -3}, std::vector<double>{5, -3, nan}}) {
        Vec d;
        d.samples = samples;
        d.updateMinMax();
        EXPECT_EQ(d.minimum, -3.0);
        EXPECT_EQ(d.maximum, 5.0);
    }
    Vec d;
    d.samples = {nan};
    d.updateMinMax();
    EXPECT_EQ(d.minimum, 0.0);
    EXPECT_EQ(d.maximum, 1.0);
}

class DrawTextLabelTest : public RecordingTest {};

TEST_F(DrawTextLabelTest, BoxAndTextPositions) {
    struct Case {
        std::string text;
        ofVec2f position;
        TextAlignment alignment;
        bool above;
        std::vector<float> box;    // x, y, width, height as handed to the renderer
        std::vector<float> text_;  // x, baseline
    };
    const Case cases[] = {
        {"abc", {100, 50}, CENTER, false, F({86, 64, 28, -12}), F({88, 62})},
        {"123456789", {1024, 768}, RIGHT, true, F({950, 766, 76, -12}), F({952, 764})},
        {"ab", {10, 20}, LEFT, false, F({8, 34, 20, -12}), F({10, 32})},
        {"", {40, 0}, LEFT, false, F({38, 14, 4, -12}), F({40, 12})},
        {"", {40, 0}, CENTER, true, F({38, -2, 4, -12}), F({40, -4})},
        {"", {40, 0}, RIGHT, false, F({38, 14, 4, -12}), F({40, 12})},
        // Every byte counts, with or without a glyph: two bytes of UTF-8 are 16 px.
        {"\xc3\xa9", {100, 0}, RIGHT, false, F({82, 14, 20, -12}), F({84, 12})},
        // An alignment outside the enumeration anchors like LEFT.
        {"ab", {10, 20}, static_cast<TextAlignment>(7), false, F({8, 34, 20, -12}), F({10, 32})},
    };
    const ofColor background(50, 60, 70, 80);
    const ofColor foreground(1, 2, 3, 4);
    for (const auto& c : cases) {
        rec->clearCalls();
        drawTextLabel(c.text, c.position, background, foreground, c.alignment, c.above);
        const auto d = draws();
        ASSERT_EQ(d.size(), 2u) << c.text;
        EXPECT_EQ(d[0].kind, ofRecordedCall::RECTANGLE);
        EXPECT_EQ(d[0].args, c.box) << ofDescribe(d[0]);
        EXPECT_EQ(d[0].style.color, background);
        EXPECT_EQ(d[1].kind, ofRecordedCall::BITMAP_STRING);
        EXPECT_EQ(d[1].text, c.text);
        EXPECT_EQ(d[1].args, c.text_) << ofDescribe(d[1]);
        EXPECT_EQ(d[1].style.color, foreground);
        EXPECT_EQ(ofGetStyle().color, foreground);  // left as the drawing colour
    }
}

TEST(GraphTest, StateDefaultsAndColours) {
    Graph::GraphState state;
    EXPECT_EQ(state.label, "");
    EXPECT_EQ(state.layout, Graph::STACKED_ROWS);
    EXPECT_FALSE(state.keepsHistory);
    EXPECT_EQ(state.area, ofRectangle(0, 0, 200, 200));
    EXPECT_EQ(state.historySize, 256u);
    LineGraph g(&state);
    // The graph keeps the pointer it was given, so the state has to outlive it; here it is
    // declared first and destroyed last.
    EXPECT_EQ(g.state, &state);
    EXPECT_EQ(g.graphColor, kGraphColor);
    EXPECT_EQ(g.textColor, kTextColor);
}

}  // namespace
