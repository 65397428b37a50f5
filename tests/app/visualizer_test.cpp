// The graph panel with its real controls: clicks go through the core mouse events, frames are played
// by hand (draw, drawMenu, next frame number), and what is drawn is read from the recording renderer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BarChart.h"
#include "HistoryGraph.h"
#include "LineGraph.h"
#include "LineGraphHistory.h"
#include "ScopeWithHistory.h"
#include "VexloVisualizer.h"
#include "ofRecordingRenderer.h"

namespace {

// Where the controls lie for a panel at the window's top left: the route-key toggle's check box, and the
// check boxes of the menu entries (entry k of the menu at y 20 + 19 k, the menu at x 200).
constexpr float kMenuToggleX = 5, kMenuToggleY = 25;
constexpr float kMenuX = 205;
// The added 5 moves the click from the entry's corner into its check box. Entry 7, the slider,
// gives 20 + 133 + 5 = 158.
float entryY(int k) { return 20 + 19 * k + 5; }
// Indexed by graph type: kTypeEntry[t] is the menu row of the toggle that getGraphTypeToggle(t)
// returns, so the order has to follow the values of the type enum.
const int kTypeEntry[4] = {1, 2, 3, 4};
constexpr int kSplitEntry = 6;
constexpr int kSliderEntry = 7;

// Holds one panel that fills a 1024 x 768 window, with a recording renderer as the current one. A
// toggle flips at the click itself, but the panel acts on it only in a following frame(), so tests
// alternate input with frames. The slider is the exception and takes effect during the drag.
class VisualizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ofSetCurrentRenderer(rec);
        panel = std::make_unique<VexloVisualizer>();
        panel->setup("/accel", VexloVisualizer::LINE_GRAPH_HISTORY, 256, Graph::STACKED_ROWS, false,
                     ofRectangle(0, 0, 100, 100));
        // The click constants hold only for a panel at the window's top left, so the 100 x 100
        // rectangle from setup is replaced before any frame is drawn.
        panel->setRect(ofRectangle(0, 0, 1024, 768));
    }
    // The panel goes first, while its renderer is still the current one. For a test that has
    // already reset the panel, the second reset does nothing.
    void TearDown() override {
        panel.reset();
        ofSetCurrentRenderer(nullptr);
    }

    // One frame as the routing draws it: the graph, then the menu, then the next frame begins.
    void frame(bool withMenu = true) {
        // Clearing here means that callsOf() after a frame reports that frame alone, which lets
        // tests look at index 0 for the first line drawn.
        rec->clearCalls();
        panel->draw();
        if (withMenu) panel->drawMenu(window);
        // The frame number has to move on, since whether a control accepts a click depends on how
        // recently it was drawn: after two frames without the menu, clicks on it are ignored.
        ofAdvanceFrameNum();
    }

    void click(float x, float y) {
        ofNotifyMousePressed(x, y);
        ofNotifyMouseReleased(x, y);
    }

    // The first frame draws the toggle so that it can be clicked at all. On return the menu is
    // open and has been drawn, so its entries can be clicked straight away.
    void openMenu() {
        frame();
        click(kMenuToggleX, kMenuToggleY);
        frame();  // reads the toggle: the menu opens and is drawn
        frame();
    }

    void send(const std::string& address, std::vector<double> values) { panel->addData(address, values); }

    // Names come in the order of the graph's map, which is string order and not order of arrival.
    // A graph that is not a HistoryGraph gives an empty list, because the cast yields null.
    std::vector<std::string> subGraphNames() const {
        std::vector<std::string> names;
        if (auto* h = dynamic_cast<const HistoryGraph*>(panel->getGraph()))
            for (const auto& [name, data] : h->subGraphs) names.push_back(name);
        return names;
    }

    std::shared_ptr<ofRecordingRenderer> rec = std::make_shared<ofRecordingRenderer>();
    std::unique_ptr<VexloVisualizer> panel;
    // The window rectangle handed to drawMenu, which keeps the menu above its lower edge.
    // MenuPositions changes it from case to case.
    ofRectangle window{0, 0, 1024, 768};
};

TEST_F(VisualizerTest, StateAfterSetup) {
    VexloVisualizer fresh;
    fresh.setup("/accel", VexloVisualizer::LINE_GRAPH_HISTORY, 256, Graph::STACKED_ROWS, false,
                ofRectangle(0, 0, 100, 100));
    EXPECT_EQ(fresh.getGraphType(), VexloVisualizer::LINE_GRAPH_HISTORY);
    EXPECT_NE(dynamic_cast<const LineGraphHistory*>(fresh.getGraph()), nullptr);
    EXPECT_EQ(fresh.getNumGraphs(), 0u);
    EXPECT_EQ(fresh.getMenuToggle().getName(), "/accel");
    EXPECT_FALSE(static_cast<bool>(fresh.getMenuToggle()));
    EXPECT_EQ(static_cast<int>(fresh.getHistorySizeSlider()), 256);
    EXPECT_FALSE(static_cast<bool>(fresh.getSplitToggle()));
    EXPECT_FALSE(fresh.getSplitMultipleInput());
    EXPECT_TRUE(fresh.getSharedState().keepsHistory);
    EXPECT_EQ(fresh.getSharedState().label, "/accel");
    EXPECT_EQ(fresh.getSharedState().historySize, 256u);
    EXPECT_EQ(fresh.getSharedState().area, ofRectangle(0, 0, 100, 100));
    // In steps of 19 px, the distance between menu entries, the toggle panel is 2 high and the
    // menu 9 high. MenuPositions depends on the 171.
    EXPECT_EQ(fresh.getTogglePanel().getHeight(), 38);
    EXPECT_EQ(fresh.getMenuPanel().getHeight(), 171);
}

// With no graph yet, addData, update and draw must all pass without effect, and the shared state
// already carries usable defaults for area and history size.
TEST_F(VisualizerTest, BeforeSetupThereIsNoGraph) {
    VexloVisualizer bare;
    EXPECT_EQ(bare.getGraphType(), VexloVisualizer::NO_GRAPH);
    EXPECT_EQ(bare.getGraph(), nullptr);
    EXPECT_EQ(bare.getSharedState().area, ofRectangle(0, 0, 200, 200));
    EXPECT_EQ(bare.getSharedState().historySize, 256u);
    std::vector<double> values{1.0};
    bare.addData("/a/x", values);
    bare.update();
    bare.draw();
    EXPECT_EQ(bare.getNumGraphs(), 0u);
}

// An index is appended only when splitting is on and the message has at least two values; one
// value or none keeps the plain address. The 12-value case also fixes the order: names sort as
// strings, so "/accel/xy10" and "/accel/xy11" stand between "/accel/xy1" and "/accel/xy2".
TEST_F(VisualizerTest, SplittingNamesSubGraphsByValueIndex) {
    struct Case {
        bool split;
        std::vector<double> values;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {false, {0.2, -0.7}, {"/accel/xy"}},
        {true, {0.2, -0.7}, {"/accel/xy0", "/accel/xy1"}},
        {true, {0.5}, {"/accel/xy"}},
        {true, {}, {"/accel/xy"}},
        {true,
         std::vector<double>(12, 1.0),
         {"/accel/xy0", "/accel/xy1", "/accel/xy10", "/accel/xy11", "/accel/xy2", "/accel/xy3", "/accel/xy4",
          "/accel/xy5", "/accel/xy6", "/accel/xy7", "/accel/xy8", "/accel/xy9"}},
    };
    for (const auto& c : cases) {
        VexloVisualizer p;
        p.setup("/accel", VexloVisualizer::LINE_GRAPH_HISTORY, 256, Graph::STACKED_ROWS, c.split,
                ofRectangle(0, 0, 100, 100));
        std::vector<double> values = c.values;
        p.addData("/accel/xy", values);
        auto* h = dynamic_cast<const HistoryGraph*>(p.getGraph());
        ASSERT_NE(h, nullptr);
        std::vector<std::string> names;
        for (const auto& [name, data] : h->subGraphs) names.push_back(name);
        EXPECT_EQ(names, c.names) << c.split << " " << c.values.size();
    }
}

// Each sub-graph keeps its own range: -0.7 lowers the minimum of "/accel/xy1" only, while that of
// "/accel/xy0" stays at 0.
TEST_F(VisualizerTest, SplitValuesGoOneByOne) {
    VexloVisualizer p;
    p.setup("/accel", VexloVisualizer::LINE_GRAPH_HISTORY, 256, Graph::STACKED_ROWS, true, ofRectangle(0, 0, 100, 100));
    std::vector<double> values{0.2, -0.7};
    p.addData("/accel/xy", values);
    auto* h = dynamic_cast<const HistoryGraph*>(p.getGraph());
    EXPECT_EQ(h->subGraphs.at("/accel/xy0").samples.front(), 0.2);
    EXPECT_EQ(h->subGraphs.at("/accel/xy1").samples.front(), -0.7);
    EXPECT_EQ(h->subGraphs.at("/accel/xy1").minimum, -0.7);
    EXPECT_EQ(h->subGraphs.at("/accel/xy0").minimum, 0.0);
    EXPECT_EQ(p.getNumGraphs(), 2u);
}

// The type toggles are all off until the menu first opens, and then the one for the current type
// is switched on. That change must not count as a choice by the user, or opening the menu would
// replace the graph and lose its data; the unchanged pointer shows that it does not.
TEST_F(VisualizerTest, FirstOpeningShowsTheCurrentType) {
    const Graph* before = panel->getGraph();
    openMenu();
    EXPECT_TRUE(panel->isMenuOpen());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<bool>(panel->getGraphTypeToggle(i)), i == VexloVisualizer::LINE_GRAPH_HISTORY) << i;
    EXPECT_EQ(panel->getGraph(), before);  // the reading that counted it as switched on changed nothing
    EXPECT_EQ(panel->getGraphType(), VexloVisualizer::LINE_GRAPH_HISTORY);
}

// The click is acted on after the old graph has been drawn, so the new graph first appears one
// frame later. The replacement starts empty: the sub-graph of "/accel/x" is gone and the count
// falls to 0.
TEST_F(VisualizerTest, ChoosingBarChartReplacesTheGraphAtTheNextDraw) {
    send("/accel/x", {0.5});
    openMenu();
    click(kMenuX, entryY(kTypeEntry[VexloVisualizer::BAR_CHART]));
    frame();
    // The old graph was still drawn in that frame: its top border is the history graph's green.
    const auto lines = rec->callsOf(ofRecordedCall::LINE);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].style.color, ofColor(24, 219, 92, 255));
    EXPECT_EQ(panel->getGraphType(), VexloVisualizer::BAR_CHART);
    EXPECT_NE(dynamic_cast<const BarChart*>(panel->getGraph()), nullptr);
    EXPECT_EQ(panel->getNumGraphs(), 0u);
    EXPECT_FALSE(panel->getSharedState().keepsHistory);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<bool>(panel->getGraphTypeToggle(i)), i == VexloVisualizer::BAR_CHART) << i;
    frame();
    EXPECT_EQ(rec->callsOf(ofRecordedCall::LINE)[0].style.color, ofColor(255, 255, 255, 255));  // white border
}

TEST_F(VisualizerTest, EveryTypeToggleMakesItsKind) {
    openMenu();
    // The type set in SetUp comes last, so that each click picks a type other than the current
    // one. A click on the current type would only switch its toggle off for a moment and build
    // nothing.
    const int order[] = {VexloVisualizer::SCOPE, VexloVisualizer::LINE_GRAPH, VexloVisualizer::BAR_CHART,
                         VexloVisualizer::LINE_GRAPH_HISTORY};
    for (int type : order) {
        click(kMenuX, entryY(kTypeEntry[type]));
        frame();
        // The first frame makes the new graph, the second draws it once before the checks.
        frame();
        EXPECT_EQ(panel->getGraphType(), type);
        const Graph* g = panel->getGraph();
        switch (type) {
            case VexloVisualizer::BAR_CHART: EXPECT_NE(dynamic_cast<const BarChart*>(g), nullptr); break;
            case VexloVisualizer::LINE_GRAPH: EXPECT_NE(dynamic_cast<const LineGraph*>(g), nullptr); break;
            case VexloVisualizer::LINE_GRAPH_HISTORY:
                EXPECT_NE(dynamic_cast<const LineGraphHistory*>(g), nullptr);
                break;
            case VexloVisualizer::SCOPE: EXPECT_NE(dynamic_cast<const ScopeWithHistory*>(g), nullptr); break;
        }
        EXPECT_EQ(panel->getSharedState().keepsHistory,
                  type == VexloVisualizer::LINE_GRAPH_HISTORY || type == VexloVisualizer::SCOPE);
    }
}

// The click does switch the toggle off, and the next frame switches it back on. The second frame
// is there to show that this switching back is not read as a new choice: the graph and its
// sub-graph are still the same.
TEST_F(VisualizerTest, TheCurrentTypeCannotBeSwitchedOff) {
    send("/accel/x", {0.5});
    openMenu();
    const Graph* before = panel->getGraph();
    click(kMenuX, entryY(kTypeEntry[VexloVisualizer::LINE_GRAPH_HISTORY]));
    EXPECT_FALSE(static_cast<bool>(panel->getGraphTypeToggle(VexloVisualizer::LINE_GRAPH_HISTORY)));
    frame();
    EXPECT_TRUE(static_cast<bool>(panel->getGraphTypeToggle(VexloVisualizer::LINE_GRAPH_HISTORY)));
    frame();
    EXPECT_EQ(panel->getGraph(), before);
    EXPECT_EQ(panel->getNumGraphs(), 1u);
}

// No frame runs between the two clicks, so both toggles are on when the panel next reads them. It
// has to settle on one type and switch the other toggles off again.
TEST_F(VisualizerTest, TwoTogglesBetweenReadingsTheLowerIndexWins) {
    openMenu();
    click(kMenuX, entryY(kTypeEntry[VexloVisualizer::SCOPE]));
    click(kMenuX, entryY(kTypeEntry[VexloVisualizer::LINE_GRAPH]));
    frame();
    EXPECT_EQ(panel->getGraphType(), VexloVisualizer::LINE_GRAPH);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<bool>(panel->getGraphTypeToggle(i)), i == VexloVisualizer::LINE_GRAPH) << i;
}

// Splitting changes how sub-graphs are named, so those made under the other setting are dropped,
// in both directions. The graph type stays, and so does the open menu, which is why the second
// click needs no openMenu().
TEST_F(VisualizerTest, SwitchingSplitDropsEverySubGraph) {
    send("/accel/x", {0.5});
    send("/accel/y", {0.5});
    openMenu();
    click(kMenuX, entryY(kSplitEntry));
    frame();
    EXPECT_TRUE(panel->getSplitMultipleInput());
    EXPECT_EQ(panel->getNumGraphs(), 0u);
    EXPECT_EQ(panel->getGraphType(), VexloVisualizer::LINE_GRAPH_HISTORY);
    send("/accel/xy", {1, 2});
    EXPECT_EQ(subGraphNames(), (std::vector<std::string>{"/accel/xy0", "/accel/xy1"}));
    click(kMenuX, entryY(kSplitEntry));
    frame();
    EXPECT_FALSE(panel->getSplitMultipleInput());
    EXPECT_EQ(panel->getNumGraphs(), 0u);
}

// The menu sits 200 px right of the panel's corner and level with its top, unless its 171 px would
// pass the window's bottom; then it moves up. With the area at y 700, 700 + 171 exceeds 768, so y
// becomes 768 - 171 = 597. In a window 100 px high the same rule gives 100 - 171 = -71, above the
// top edge.
TEST_F(VisualizerTest, MenuPositions) {
    struct Case {
        ofRectangle area;
        ofRectangle window;
        ofVec3f menu;
    };
    const Case cases[] = {
        {{0, 0, 1024, 768}, {0, 0, 1024, 768}, {200, 0, 0}},
        {{0, 700, 1024, 68}, {0, 0, 1024, 768}, {200, 597, 0}},
        {{0, 0, 1024, 100}, {0, 0, 1024, 100}, {200, -71, 0}},
    };
    openMenu();
    for (const auto& c : cases) {
        panel->setRect(c.area);
        window = c.window;
        frame();
        EXPECT_EQ(panel->getTogglePanel().getPosition(), ofVec3f(c.area.x, c.area.y, 0));
        EXPECT_EQ(panel->getMenuPanel().getPosition(), c.menu);
    }
}

TEST_F(VisualizerTest, DraggedPanelReturnsAtTheNextDrawMenu) {
    frame();
    ofNotifyMousePressed(100, 10);
    // Pressed at (100, 10) and dragged to (300, 400), the panel moves by the difference, (200,
    // 390), from its place at the origin.
    ofNotifyMouseDragged(300, 400);
    EXPECT_EQ(panel->getTogglePanel().getPosition(), ofVec3f(200, 390, 0));
    ofNotifyMouseReleased(300, 400);
    frame();
    EXPECT_EQ(panel->getTogglePanel().getPosition(), ofVec3f(0, 0, 0));
}

TEST_F(VisualizerTest, DraggingTheSliderSetsTheHistorySizeAtOnce) {
    send("/accel/x", {0.5});
    openMenu();
    const float y = entryY(kSliderEntry);
    // Inverts the slider's mapping, which starts at 4 and spans 4092 over 200 px from x 200: 996 /
    // 4092 * 200 is about 48.7, so 1000 lies near x 248.7.
    const float x1000 = 200 + (1000.0f - 4) / 4092 * 200;
    ofNotifyMousePressed(300, y);
    ofNotifyMouseDragged(x1000, y);
    EXPECT_EQ(static_cast<int>(panel->getHistorySizeSlider()), 1000);
    // Checked before the release, so the shared state has to follow the drag itself and not its
    // end.
    EXPECT_EQ(panel->getSharedState().historySize, 1000u);
    ofNotifyMouseReleased(x1000, y);
    EXPECT_EQ(panel->getNumGraphs(), 1u);  // nothing dropped
    // The graph takes the new size up at its next message.
    send("/accel/x", {0.25});
    auto* h = dynamic_cast<const HistoryGraph*>(panel->getGraph());
    EXPECT_EQ(h->subGraphs.at("/accel/x").samples.size(), 256u);
}

// The clicks land where the entries would be if the menu were open. All four type toggles stay
// off, even that of the current type, since it is switched on only when the menu opens.
TEST_F(VisualizerTest, AClosedMenuCannotBeOperated) {
    frame();
    frame();
    click(kMenuX, entryY(kTypeEntry[VexloVisualizer::BAR_CHART]));
    click(kMenuX, entryY(kSplitEntry));
    frame();
    EXPECT_FALSE(panel->isMenuOpen());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(static_cast<bool>(panel->getGraphTypeToggle(i)));
    EXPECT_FALSE(static_cast<bool>(panel->getSplitToggle()));
}

TEST_F(VisualizerTest, AHiddenMenuCannotBeOperated) {
    openMenu();
    // Menus hidden: the panel's graph is drawn, its menu is not, for two frames.
    frame(false);
    frame(false);
    click(kMenuX, entryY(kTypeEntry[VexloVisualizer::BAR_CHART]));
    click(kMenuToggleX, kMenuToggleY);
    frame(false);
    EXPECT_EQ(panel->getGraphType(), VexloVisualizer::LINE_GRAPH_HISTORY);
    // Still on although it was clicked: hiding the menus keeps the open state and blocks the
    // input.
    EXPECT_TRUE(static_cast<bool>(panel->getMenuToggle()));
}

TEST_F(VisualizerTest, GraphsAreDeletedAcrossTypeChangesAndWithThePanel) {
    // Run under the address sanitizer: every replaced graph and the last one must be freed, and the
    // graph must go before the state it points to.
    openMenu();
    // Going through the types in a circle makes every click after the first a change of type, and
    // sending beforehand means that the graph being replaced has taken a message.
    for (int round = 0; round < 3; ++round) {
        for (int type = 0; type < 4; ++type) {
            send("/accel/x", {0.5, -1});
            click(kMenuX, entryY(kTypeEntry[type]));
            frame();
        }
    }
    // Destroys the graph made by the last click together with its panel. Nothing is asserted
    // afterwards, since a failure would be reported by the sanitizer.
    panel.reset();
    SUCCEED();
}

}  // namespace
