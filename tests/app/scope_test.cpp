// The scope: its buffer and write position through sweeps, history size changes and messages of several
// values, the rule that no store lands outside the buffer, and its drawing.
#include <algorithm>
#include <random>

#include "graph_test_support.h"

namespace {

class ScopeTest : public RecordingTest {
protected:
    DataContainer<std::vector<double>>& data(const std::string& name) { return scope.subGraphs.at(name); }
    Graph::GraphState state;
    ScopeWithHistory scope{&state};
};

TEST_F(ScopeTest, MessageOfHistorySizeValuesIsIgnored) {
    addValues(scope, "/a", std::vector<double>(256, 1.0));
    EXPECT_EQ(scope.getNumSubGraphs(), 0u);
    addValues(scope, "/a", std::vector<double>(255, 0.5));
    EXPECT_EQ(scope.getNumSubGraphs(), 1u);
    EXPECT_EQ(data("/a").samples, std::vector<double>(255, 0.5));
    EXPECT_EQ(data("/a").writeIndex, 255u);
}

TEST_F(ScopeTest, NewSubGraphs) {
    addValues(scope, "/empty", {});
    EXPECT_EQ(data("/empty").samples, std::vector<double>(255, 0.0));
    EXPECT_EQ(data("/empty").writeIndex, 0u);
    EXPECT_EQ(data("/empty").maximum, 1.0);

    addValues(scope, "/half", {0.5});
    std::vector<double> expected(255, 0.0);
    expected[0] = 0.5;
    EXPECT_EQ(data("/half").samples, expected);
    EXPECT_EQ(data("/half").writeIndex, 1u);
    EXPECT_EQ(data("/half").minimum, 0.0);
    EXPECT_EQ(data("/half").maximum, 1.0);

    addValues(scope, "/neg", {-3});
    EXPECT_EQ(data("/neg").minimum, -3.0);
    EXPECT_EQ(data("/neg").maximum, 3.0);
    EXPECT_EQ(scope.getNumSubGraphs(), 3u);
}

TEST_F(ScopeTest, DrawsTheBufferInStorageOrderWithTheZeroLine) {
    state.historySize = 5;
    state.area = ofRectangle(0, 0, 40, 60);
    addValues(scope, "/a", {-3});
    addValues(scope, "/a", {3});
    rec->clearCalls();
    scope.draw();
    const auto d = draws();
    ASSERT_EQ(d.size(), 1u + 1u + 1u + 7u);
    EXPECT_EQ(d[0].style.color, kWhite);
    EXPECT_EQ(d[1].vertices,
              (std::vector<ofVec2f>{{0, 30}, {0, 60}, {5, 60}, {15, 0}, {25, 30}, {35, 30}, {40, 30}, {40, 30}}));
    EXPECT_EQ(d[2].args, F({0, 30, 40, 30}));
    EXPECT_EQ(d[2].style.color, kZeroLineColor);
    EXPECT_EQ(texts(), (std::vector<std::string>{"/a", "3", "-3"}));
}

// History size 256, one value per message: a sweep stores at 0 .. 254 and passes over 255, one past the
// buffer's end, where a value has no place; the next sweep starts again at index 0.
TEST_F(ScopeTest, FullSweepOfOneValueMessages) {
    for (int i = 0; i < 255; ++i) {
        addValues(scope, "/a", {1.0 / (i + 2)});
        EXPECT_EQ(data("/a").writeIndex, static_cast<uint32_t>(i + 1));
        EXPECT_EQ(data("/a").samples[i], 1.0 / (i + 2));
    }
    const std::vector<double> before = data("/a").samples;
    addValues(scope, "/a", {0.75});  // the 256th value: its position has no place in the buffer
    EXPECT_EQ(data("/a").samples, before);
    EXPECT_EQ(data("/a").samples.size(), 255u);
    EXPECT_EQ(data("/a").writeIndex, 0u);
    addValues(scope, "/a", {0.125});  // the 257th replaces index 0
    EXPECT_EQ(data("/a").samples[0], 0.125);
    EXPECT_EQ(data("/a").samples[1], before[1]);
    EXPECT_EQ(data("/a").writeIndex, 1u);
}

TEST_F(ScopeTest, ScaleStaysWidenedAfterASweep) {
    addValues(scope, "/a", {5});
    for (int i = 0; i < 256; ++i) addValues(scope, "/a", {0.5});
    for (double v : data("/a").samples) EXPECT_EQ(v, 0.5);
    EXPECT_EQ(data("/a").maximum, 5.0);
    // A value that has no place in the buffer widens the scale all the same.
    for (int i = 0; i < 254; ++i) addValues(scope, "/a", {0.5});
    ASSERT_EQ(data("/a").writeIndex, 255u);
    addValues(scope, "/a", {-9});
    EXPECT_EQ(data("/a").minimum, -9.0);
    EXPECT_EQ(data("/a").maximum, 9.0);
}

TEST_F(ScopeTest, RaisedHistorySizeGrowsAtTheFront) {
    for (int i = 0; i < 10; ++i) addValues(scope, "/a", {0.5});
    ASSERT_EQ(data("/a").writeIndex, 10u);
    const std::vector<double> old = data("/a").samples;
    state.historySize = 300;
    for (int i = 0; i < 44; ++i) {
        addValues(scope, "/a", {0.25});
        EXPECT_EQ(data("/a").samples.size(), 256u + i);
        EXPECT_EQ(data("/a").writeIndex, 10u);
    }
    EXPECT_TRUE(std::equal(old.begin(), old.end(), data("/a").samples.begin() + 44));  // moved right
    addValues(scope, "/a", {0.125});  // the 45th: the buffer is full again
    EXPECT_EQ(data("/a").samples.size(), 299u);
    EXPECT_EQ(data("/a").samples[10], 0.125);
    EXPECT_EQ(data("/a").writeIndex, 11u);
}

TEST_F(ScopeTest, LoweredHistorySizeCutsAtTheNextMessage) {
    for (int i = 0; i < 200; ++i) addValues(scope, "/a", {i / 200.0});
    ASSERT_EQ(data("/a").writeIndex, 200u);
    state.historySize = 16;
    addValues(scope, "/a", std::vector<double>(16, 0.5));  // ignored: cuts nothing
    EXPECT_EQ(data("/a").samples.size(), 255u);
    // The write position 200 has no place in the cut buffer: the value is not stored, and the position
    // moves on modulo 16.
    addValues(scope, "/a", {0.9});
    ASSERT_EQ(data("/a").samples.size(), 15u);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(data("/a").samples[i], i / 200.0);
    EXPECT_EQ(data("/a").writeIndex, 201u % 16u);
    addValues(scope, "/a", {0.8});
    EXPECT_EQ(data("/a").samples[9], 0.8);
    EXPECT_EQ(data("/a").writeIndex, 10u);
    EXPECT_EQ(data("/a").maximum, 1.0);
}

// Several values in one message while the buffer is full: stored at the write position in message
// order, so that they read from left to right along the sweep; a position past the buffer's end is
// passed over as for one value.
TEST_F(ScopeTest, SeveralValuesIntoAFullBuffer) {
    state.historySize = 8;
    addValues(scope, "/a", {});  // seven zeros
    addValues(scope, "/a", {1, 2, 3});
    EXPECT_EQ(data("/a").samples, (std::vector<double>{1, 2, 3, 0, 0, 0, 0}));
    EXPECT_EQ(data("/a").writeIndex, 3u);
    addValues(scope, "/a", {4, 5, 6, 7});
    EXPECT_EQ(data("/a").samples, (std::vector<double>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(data("/a").writeIndex, 7u);
    addValues(scope, "/a", {8, 9});  // 8 at the place-less position 7, 9 at 0
    EXPECT_EQ(data("/a").samples, (std::vector<double>{9, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(data("/a").writeIndex, 1u);
    EXPECT_EQ(data("/a").maximum, 9.0);
}

// After a raise, the last values of a message fill the room at the front in message order; the first
// ones, which find the buffer full, go to the write position.
TEST_F(ScopeTest, SeveralValuesPartlyIntoRoom) {
    state.historySize = 4;
    addValues(scope, "/a", {1});  // {1, 0, 0}, write position 1
    state.historySize = 8;
    addValues(scope, "/a", {2});  // room: enters at the front
    EXPECT_EQ(data("/a").samples, (std::vector<double>{2, 1, 0, 0}));
    addValues(scope, "/a", {4, 5, 6});  // room for one: 6 enters at the front, 4 and 5 at positions 1 and 2
    EXPECT_EQ(data("/a").samples, (std::vector<double>{6, 4, 5, 0, 0}));
    EXPECT_EQ(data("/a").writeIndex, 3u);
    addValues(scope, "/a", {7});  // room again, and the write position has not moved
    EXPECT_EQ(data("/a").samples, (std::vector<double>{7, 6, 4, 5, 0, 0}));
    EXPECT_EQ(data("/a").writeIndex, 3u);
}

// Random history sizes and message lengths: after every message that is not ignored the buffer holds at
// most N - 1 values (at least 3), the write position is below N, and each stored value is in the buffer.
TEST_F(ScopeTest, InvariantsUnderRandomSizesAndMessages) {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<uint32_t> sizes(4, 64);
    std::uniform_int_distribution<size_t> lengths(0, 9);
    double next = 1.0;
    for (int step = 0; step < 4000; ++step) {
        if (step % 97 == 0) state.historySize = sizes(rng);
        const uint32_t n = state.historySize;
        std::vector<double> values(lengths(rng));
        for (double& v : values) v = next++;
        const size_t sizeBefore = scope.getNumSubGraphs() ? data("/a").samples.size() : n;
        scope.addData("/a", values);
        if (values.size() >= n || scope.getNumSubGraphs() == 0) continue;
        const auto& d = data("/a");
        ASSERT_LE(d.samples.size(), n - 1);
        ASSERT_GE(d.samples.size(), 3u);
        const size_t inserted = d.samples.size() - std::min<size_t>(sizeBefore, n - 1);
        if (values.size() > inserted) {  // a store happened
            ASSERT_LT(d.writeIndex, n) << "step " << step;
        }
        // The buffer holds only zeros and values that were entered, each at most once.
        std::vector<double> held(d.samples);
        std::sort(held.begin(), held.end());
        ASSERT_GE(held.front(), 0.0);
        ASSERT_LT(held.back(), next);
        const auto firstEntered = std::upper_bound(held.begin(), held.end(), 0.0);
        ASSERT_EQ(std::adjacent_find(firstEntered, held.end()), held.end()) << "step " << step;
        ASSERT_EQ(d.maximum, next - 1);
    }
}

TEST_F(ScopeTest, ResetDropsEverySubGraph) {
    addValues(scope, "/a", {2});
    scope.reset();
    EXPECT_EQ(scope.getNumSubGraphs(), 0u);
    rec->clearCalls();
    scope.draw();
    EXPECT_EQ(draws().size(), 1u);
    addValues(scope, "/a", {0.5});
    EXPECT_EQ(data("/a").maximum, 1.0);
    EXPECT_EQ(data("/a").writeIndex, 1u);
}

}  // namespace
