// NaN and infinite values, for every graph kind: the scale takes them by its rule (NaN never widens it,
// an infinity makes it infinite), nothing is indexed out of range, and drawing completes with every row.
#include <cmath>
#include <limits>

#include "graph_test_support.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

class NonFiniteTest : public RecordingTest {
protected:
    // Draws g and checks that every row was drawn: its three labels and its separator.
    void expectAllRowsDrawn(Graph& g, const char* kind) {
        rec->clearCalls();
        g.draw();
        EXPECT_EQ(texts().size(), 3u * g.getNumSubGraphs()) << kind;
        EXPECT_GE(callsOf(ofRecordedCall::LINE).size(), 1u + g.getNumSubGraphs()) << kind;
    }
    Graph::GraphState state;
};

TEST_F(NonFiniteTest, NaNLeavesTheScaleAlone) {
    state.area = ofRectangle(0, 0, 1024, 768);
    state.historySize = 8;
    for (const auto& kind : allGraphKinds()) {
        std::unique_ptr<Graph> g(kind.make(&state));
        addValues(*g, "/nan", {kNaN});
        addValues(*g, "/mixed", {kNaN, 3, -2, kNaN});
        for (int i = 0; i < 20; ++i) addValues(*g, "/sweep", {kNaN});  // through the scope's sweeps
        EXPECT_EQ(g->getNumSubGraphs(), 3u) << kind.name;
        expectAllRowsDrawn(*g, kind.name);
        const auto t = texts();
        EXPECT_EQ(t[0], "/mixed");
        EXPECT_EQ(t[1], "3") << kind.name;  // the numbers beside a NaN still widen the scale
        EXPECT_EQ(t[2], "-3") << kind.name;
        EXPECT_EQ(t[4], "1") << kind.name;  // "/nan"
        EXPECT_EQ(t[5], "0") << kind.name;
        EXPECT_EQ(t[7], "1") << kind.name;  // "/sweep"
        // The history kinds keep a NaN like any other value.
        if (auto* h = dynamic_cast<HistoryGraph*>(g.get())) {
            EXPECT_TRUE(std::isnan(h->subGraphs.at("/nan").samples.front()));
        }
        if (auto* s = dynamic_cast<ScopeWithHistory*>(g.get())) {
            EXPECT_TRUE(std::isnan(s->subGraphs.at("/nan").samples.front()));
            EXPECT_LT(s->subGraphs.at("/sweep").writeIndex, state.historySize);
        }
    }
}

TEST_F(NonFiniteTest, InfinityMakesTheScaleInfinite) {
    state.area = ofRectangle(0, 0, 1024, 768);
    state.historySize = 8;
    for (const auto& kind : allGraphKinds()) {
        std::unique_ptr<Graph> g(kind.make(&state));
        addValues(*g, "/inf", {kInf});
        addValues(*g, "/minf", {-kInf, 0.5});
        for (int i = 0; i < 20; ++i) addValues(*g, "/sweep", {i % 2 ? kInf : -kInf});
        EXPECT_EQ(g->getNumSubGraphs(), 3u) << kind.name;
        expectAllRowsDrawn(*g, kind.name);
        EXPECT_EQ(texts(),
                  (std::vector<std::string>{"/inf", "inf", "0", "/minf", "inf", "-inf", "/sweep", "inf", "-inf"}))
            << kind.name;
        // On a scale of 0 to infinity a finite value maps to the baseline: the history kinds' "/inf" row
        // holds zeros behind its infinity, so its curve ends on the baseline (y 256 in a row 256 high).
        const auto shapes = callsOf(ofRecordedCall::END_SHAPE);
        if (dynamic_cast<HistoryGraph*>(g.get()) || dynamic_cast<ScopeWithHistory*>(g.get())) {
            ASSERT_EQ(shapes.size(), 3u) << kind.name;
            const auto& v = shapes[0].vertices;
            EXPECT_EQ(v[v.size() - 2], ofVec2f(1024, 256)) << kind.name;
        }
        g->reset();
        EXPECT_EQ(g->getNumSubGraphs(), 0u);
    }
}

// An infinite or NaN area height gives the rows the height 0 instead of undefined arithmetic.
TEST_F(NonFiniteTest, NonFiniteAreaHeight) {
    for (const float h : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        state.area = ofRectangle(0, 0, 100, h);
        for (const auto& kind : allGraphKinds()) {
            std::unique_ptr<Graph> g(kind.make(&state));
            addValues(*g, "/a", {0.5});
            addValues(*g, "/b", {0.5});
            expectAllRowsDrawn(*g, kind.name);
            const auto lines = callsOf(ofRecordedCall::LINE);
            EXPECT_EQ(lines.back().args[1], 0.0f) << kind.name;
        }
    }
}

}  // namespace

namespace {

// History sizes below the panel's range of 4 to 4096: a history or buffer may then run empty, and is
// drawn as a row without a curve.
TEST_F(NonFiniteTest, TinyHistorySizes) {
    state.area = ofRectangle(0, 0, 100, 100);
    for (const uint32_t n : {0u, 1u, 2u}) {
        state.historySize = n;
        for (const auto& kind : allGraphKinds()) {
            std::unique_ptr<Graph> g(kind.make(&state));
            if (!dynamic_cast<HistoryGraph*>(g.get()) && !dynamic_cast<ScopeWithHistory*>(g.get())) continue;
            addValues(*g, "/a", {});
            for (int i = 0; i < 5; ++i) addValues(*g, "/a", {0.5});
            EXPECT_EQ(g->getNumSubGraphs(), n == 0 ? 0u : 1u) << kind.name << " N " << n;
            expectAllRowsDrawn(*g, kind.name);
            EXPECT_EQ(callsOf(ofRecordedCall::END_SHAPE).size(), n == 2 ? 1u : 0u) << kind.name << " N " << n;
        }
    }
}

}  // namespace
