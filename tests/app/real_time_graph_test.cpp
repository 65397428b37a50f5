// The data rules of the bar chart and the line graph: latest values only, widening scale, reset.
#include "graph_test_support.h"

namespace {

TEST(RealTimeGraphTest, KeepsACopyOfTheLatestMessageOnly) {
    Graph::GraphState state;
    for (RealTimeGraph* g :
         {static_cast<RealTimeGraph*>(new BarChart(&state)), static_cast<RealTimeGraph*>(new LineGraph(&state))}) {
        std::vector<double> values{1, 2, 3};
        g->addData("/a", values);
        values[0] = 99;  // the caller's list is not held on to
        EXPECT_EQ(g->subGraphs.at("/a").samples, (std::vector<double>{1, 2, 3}));
        addValues(*g, "/a", {0.5});
        EXPECT_EQ(g->subGraphs.at("/a").samples, (std::vector<double>{0.5}));
        EXPECT_EQ(g->subGraphs.at("/a").maximum, 3.0);  // widened, never narrowed
        // A message without values creates and counts a row, and leaves the scale alone.
        addValues(*g, "/b", {});
        EXPECT_EQ(g->getNumSubGraphs(), 2u);
        EXPECT_TRUE(g->subGraphs.at("/b").samples.empty());
        EXPECT_EQ(g->subGraphs.at("/b").maximum, 1.0);
        addValues(*g, "/a", {});
        EXPECT_TRUE(g->subGraphs.at("/a").samples.empty());
        EXPECT_EQ(g->subGraphs.at("/a").maximum, 3.0);
        // No bound on the number of values.
        addValues(*g, "/c", std::vector<double>(10000, 0.25));
        EXPECT_EQ(g->subGraphs.at("/c").samples.size(), 10000u);
        // After reset, a name starts again at the scale 0 to 1.
        g->reset();
        EXPECT_EQ(g->getNumSubGraphs(), 0u);
        addValues(*g, "/a", {0.5});
        EXPECT_EQ(g->subGraphs.at("/a").maximum, 1.0);
        EXPECT_EQ(g->subGraphs.at("/a").writeIndex, 0u);
        delete g;
    }
}

}  // namespace
