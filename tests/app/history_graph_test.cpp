// The history line graph: the history's length and order per message, the history size taken up at the
// next message, the widening scale, and the drawing with the newest value at the left.
#include <cmath>
#include <limits>

#include "graph_test_support.h"

namespace {

class HistoryGraphTest : public RecordingTest {
protected:
    std::vector<double> history(const std::string& name) {
        const auto& l = graph.subGraphs.at(name).samples;
        return std::vector<double>(l.begin(), l.end());
    }
    Graph::GraphState state;
    LineGraphHistory graph{&state};
};

TEST_F(HistoryGraphTest, NewSubGraphStartsFullWithZerosBehindItsValues) {
    addValues(graph, "/a", {0.2, -0.7});
    std::vector<double> expected(255, 0.0);
    expected[0] = 0.2;
    expected[1] = -0.7;
    EXPECT_EQ(history("/a"), expected);
    EXPECT_EQ(graph.subGraphs.at("/a").minimum, -0.7);
    EXPECT_EQ(graph.subGraphs.at("/a").maximum, 1.0);
    EXPECT_EQ(graph.subGraphs.at("/a").writeIndex, 0u);

    // Drawn on the symmetric scale with 0.2 at the left edge.
    state.area = ofRectangle(0, 0, 1020, 100);
    graph.draw();
    const auto shapes = callsOf(ofRecordedCall::END_SHAPE);
    ASSERT_EQ(shapes.size(), 1u);
    ASSERT_EQ(shapes[0].vertices.size(), 255u + 4u);
    EXPECT_EQ(shapes[0].vertices[0], ofVec2f(0, 50));
    EXPECT_EQ(shapes[0].vertices[1], ofVec2f(0, 40));  // 0.2 of the upper half
    EXPECT_EQ(shapes[0].vertices[2], ofVec2f(2, 40));  // the centre of the first 4 px slot
    EXPECT_EQ(shapes[0].vertices[3], ofVec2f(6, 85));  // -0.7
    EXPECT_EQ(shapes[0].vertices[257], ofVec2f(1020, 50));
    EXPECT_EQ(callsOf(ofRecordedCall::LINE)[1].args, F({0, 50, 1020, 50}));  // the zero line
}

TEST_F(HistoryGraphTest, LengthAfterEachMessage) {
    state.historySize = 8;
    struct Step {
        uint32_t historySize;
        std::vector<double> values;
        std::vector<double> history;  // front to back
    };
    const Step steps[] = {
        {8, {1, 2}, {1, 2, 0, 0, 0, 0, 0}},
        {8, {3, 4}, {3, 4, 1, 2, 0, 0, 0}},
        {8, std::vector<double>(8, 9.0), {3, 4, 1, 2, 0, 0, 0}},  // N values: dropped whole
        {8, {}, {3, 4, 1, 2, 0, 0, 0}},                           // nothing to enter
        {4, {}, {3, 4, 1}},                                       // a lowered size cuts at the next message
        {4, {5}, {5, 3, 4}},
        {6, {6}, {6, 5, 3, 4}},  // a raised size grows with no zeros
        {6, {7}, {7, 6, 5, 3, 4}},
        {6, {8}, {8, 7, 6, 5, 3}},
        {6, {9, 10, 11, 12, 13}, {9, 10, 11, 12, 13}},
        {3, {14, 15}, {14, 15}},  // lowered below the length with several values: every old value leaves
        {5, {16}, {16, 14, 15}},
        {5, {17, 18, 19}, {17, 18, 19, 16}},
    };
    for (const auto& s : steps) {
        state.historySize = s.historySize;
        addValues(graph, "/a", s.values);
        EXPECT_EQ(history("/a"), s.history) << "N " << s.historySize << " " << ::testing::PrintToString(s.values);
    }
    EXPECT_EQ(graph.subGraphs.at("/a").maximum, 19.0);
}

TEST_F(HistoryGraphTest, MessageOfHistorySizeValuesCreatesNothing) {
    addValues(graph, "/a", std::vector<double>(256, 5.0));
    EXPECT_EQ(graph.getNumSubGraphs(), 0u);
    addValues(graph, "/a", std::vector<double>(255, 5.0));
    EXPECT_EQ(graph.getNumSubGraphs(), 1u);
    EXPECT_EQ(history("/a"), std::vector<double>(255, 5.0));
    // An empty message for a new name: a flat curve of zeros on the baseline.
    addValues(graph, "/b", {});
    EXPECT_EQ(history("/b"), std::vector<double>(255, 0.0));
    EXPECT_EQ(graph.subGraphs.at("/b").maximum, 1.0);
}

TEST_F(HistoryGraphTest, LoweredSizeKeepsTheLengthUntilTheNextMessage) {
    addValues(graph, "/a", {1});
    state.historySize = 4;
    state.area = ofRectangle(0, 0, 100, 100);
    graph.draw();
    EXPECT_EQ(callsOf(ofRecordedCall::END_SHAPE)[0].vertices.size(), 255u + 4u);
    addValues(graph, "/a", {2});
    EXPECT_EQ(history("/a"), (std::vector<double>{2, 1, 0}));
    // Raised again: one more value per one-value message, up to N - 1, no zeros added.
    state.historySize = 256;
    for (int i = 0; i < 300; ++i) {
        addValues(graph, "/a", {0.5});
        EXPECT_EQ(graph.subGraphs.at("/a").samples.size(), std::min<size_t>(4 + i, 255));
    }
}

TEST_F(HistoryGraphTest, ScaleStaysWidenedAfterItsValuesHaveLeft) {
    state.historySize = 4;
    addValues(graph, "/a", {-6, 5});
    for (int i = 0; i < 10; ++i) addValues(graph, "/a", {0.5});
    EXPECT_EQ(history("/a"), (std::vector<double>{0.5, 0.5, 0.5}));
    EXPECT_EQ(graph.subGraphs.at("/a").minimum, -6.0);
    EXPECT_EQ(graph.subGraphs.at("/a").maximum, 6.0);
}

TEST_F(HistoryGraphTest, ResetStartsEverySubGraphAfresh) {
    addValues(graph, "/a", {7});
    graph.reset();
    EXPECT_EQ(graph.getNumSubGraphs(), 0u);
    rec->clearCalls();
    graph.draw();
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].style.color, kGraphColor);  // the history graph's border is green
    addValues(graph, "/a", {0.5, 0.25});
    EXPECT_EQ(graph.subGraphs.at("/a").samples.size(), 255u);
    EXPECT_EQ(graph.subGraphs.at("/a").maximum, 1.0);
    EXPECT_EQ(history("/a")[1], 0.25);
}

}  // namespace
