// The bar chart's bars and zero line, in a row at 0, 0 of 1024 by 768.
#include <cmath>
#include <limits>

#include "graph_test_support.h"

namespace {

class BarChartTest : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        state.area = ofRectangle(0, 0, 1024, 768);
    }
    // The bars of the last draw, as x, y, width, height.
    std::vector<std::vector<float>> bars() {
        rec->clearCalls();
        chart.draw();
        std::vector<std::vector<float>> out;
        for (const auto& c : callsOf(ofRecordedCall::RECTANGLE)) {
            if (c.style.color == kGraphColor) {
                EXPECT_EQ(c.style.bFill, OF_FILLED);
                out.push_back(c.args);
            }
        }
        return out;
    }
    Graph::GraphState state;
    BarChart chart{&state};
};

TEST_F(BarChartTest, BarsFollowTheMessagesOfOneSubGraph) {
    struct Step {
        std::vector<double> values;
        std::vector<std::vector<float>> bars;
        double minimum, maximum;
    };
    const Step steps[] = {
        {{0.5}, {F({32, 768, 960, -384})}, 0, 1},
        {{1, 2, 3, 4},
         {F({8, 768, 240, -192}), F({264, 768, 240, -384}), F({520, 768, 240, -576}), F({776, 768, 240, -768})},
         0,
         4},
        {{0.5}, {F({32, 768, 960, -96})}, 0, 4},  // the scale stays 0 to 4
        {{-2}, {F({32, 384, 960, 192})}, -2, 4},  // the baseline moves to the middle for good
        {{1}, {F({32, 384, 960, -96})}, -2, 4},
        {{}, {}, -2, 4},
    };
    for (const auto& s : steps) {
        addValues(chart, "/a", s.values);
        EXPECT_EQ(bars(), s.bars) << ::testing::PrintToString(s.values);
        const auto& d = chart.subGraphs.at("/a");
        EXPECT_EQ(d.minimum, s.minimum);
        EXPECT_EQ(d.maximum, s.maximum);
    }
}

// Huge finite values, where multiplying before dividing would overflow: the bars keep their heights, a
// value equal to maximum reaches the top edge and -maximum the bottom edge.
TEST_F(BarChartTest, HugeFiniteValuesAreDrawn) {
    const double kMax = std::numeric_limits<double>::max();
    struct Case {
        const char* what;
        std::vector<double> values;
        std::vector<std::vector<float>> bars;
    };
    const Case cases[] = {
        {"1e308 alone", {1e308}, {F({32, 768, 960, -768})}},
        {"halves of 1e308", {1e308, 5e307}, {F({16, 768, 480, -768}), F({528, 768, 480, -384})}},
        {"largest double", {kMax, kMax / 4}, {F({16, 768, 480, -768}), F({528, 768, 480, -192})}},
        {"just past the plain limit in a 768 px row",
         {2.4e305, 1.2e305},
         {F({16, 768, 480, -768}), F({528, 768, 480, -384})}},
        {"symmetric 1e308",
         {-1e308, 0, 1e308, -1},
         {F({8, 384, 240, 384}), F({264, 384, 240, 0}), F({520, 384, 240, -384}), F({776, 384, 240, 0})}},
        {"symmetric largest double", {kMax, -kMax}, {F({16, 384, 480, -384}), F({528, 384, 480, 384})}},
    };
    for (const auto& c : cases) {
        chart.reset();
        addValues(chart, "/z", c.values);
        const auto b = bars();
        EXPECT_EQ(b, c.bars) << c.what;
        for (const auto& bar : b)
            for (float f : bar) EXPECT_TRUE(std::isfinite(f)) << c.what;
        // The top label shows the maximum.
        EXPECT_EQ(texts()[1], ofToString(chart.subGraphs.at("/z").maximum)) << c.what;
    }
}

// Seven bars across 1024 px: the slot (146.285721) is divided in single precision, each x summed in double
// precision; summed in single precision, the fourth and sixth bars would stand at 443.428619 and 736.
TEST_F(BarChartTest, XPositionsAreSummedInDoublePrecision) {
    addValues(chart, "/a", {0.5, 1, 0.25, 0.75, 0.125, 1, 0});
    const float w = 137.142868f;
    EXPECT_EQ(bars(), (std::vector<std::vector<float>>{F({4.57142878f, 768, w, -384}), F({150.857147f, 768, w, -768}),
                                                       F({297.142883f, 768, w, -192}), F({443.428589f, 768, w, -576}),
                                                       F({589.714294f, 768, w, -96}), F({736.000061f, 768, w, -768}),
                                                       F({882.285767f, 768, w, 0})}));
}

TEST_F(BarChartTest, ZeroLineLiesOverTheBars) {
    addValues(chart, "/a", {-2, 1});
    rec->clearCalls();
    chart.draw();
    const auto d = draws();
    ASSERT_EQ(d.size(), 1u + 2u + 1u + 7u);
    EXPECT_EQ(d[1].kind, ofRecordedCall::RECTANGLE);
    EXPECT_EQ(d[2].kind, ofRecordedCall::RECTANGLE);
    EXPECT_EQ(d[3].kind, ofRecordedCall::LINE);
    EXPECT_EQ(d[3].args, F({0, 384, 1024, 384}));
    EXPECT_EQ(d[3].style.color, kZeroLineColor);
    EXPECT_EQ(d[3].style.lineWidth, 1.25f);
    // An empty message on the symmetric scale keeps only the zero line.
    addValues(chart, "/a", {});
    rec->clearCalls();
    chart.draw();
    const auto e = draws();
    EXPECT_EQ(e[1].kind, ofRecordedCall::LINE);
    EXPECT_EQ(e[1].args, F({0, 384, 1024, 384}));
}

TEST_F(BarChartTest, ColourAndFillAreSetBeforeEveryBar) {
    addValues(chart, "/a", {0.1, 0.2, 0.3});
    rec->clearCalls();
    chart.draw();
    const auto& calls = rec->calls();
    // border (colour, line), then three times colour, fill, rectangle
    ASSERT_GE(calls.size(), 11u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[2 + 3 * i].kind, ofRecordedCall::SET_COLOR);
        EXPECT_EQ(calls[2 + 3 * i].color, kGraphColor);
        EXPECT_EQ(calls[3 + 3 * i].kind, ofRecordedCall::SET_FILL);
        EXPECT_EQ(calls[4 + 3 * i].kind, ofRecordedCall::RECTANGLE);
    }
}

}  // namespace
