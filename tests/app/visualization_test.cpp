// Tests of routing: route keys, panel order, stacking, the update pass, reset, resize and the waiting notice.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VexloVisualization.h"
#include "ofRecordingRenderer.h"

namespace {

// Compared whole with the recorded text, so a change of wording or port has to be made here too.
// Its 37 characters also fix the box in WaitingNoticeBox.
const char* const kNotice = "Waiting for OSC messages on port 8338";

class VisualizationTest : public ::testing::Test {
protected:
    // The 256 is the history size. Tests that need a message to be dropped send at least that many
    // values.
    void SetUp() override {
        ofSetCurrentRenderer(rec);
        vis.setup(ofRectangle(0, 0, 1024, 768), 256);
    }
    void TearDown() override { ofSetCurrentRenderer(nullptr); }

    // Taking both by value lets tests pass literals while addData gets named objects.
    void send(std::string address, std::vector<double> values) { vis.addData(address, values); }

    // Gives null for an unknown key. Tests that dereference the result directly need a message to
    // have created the panel first.
    const VexloVisualizer* panel(const std::string& key) const {
        auto it = vis.getPanels().find(key);
        return it == vis.getPanels().end() ? nullptr : it->second;
    }

    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& [key, p] : vis.getPanels()) out.push_back(key);
        return out;
    }

    // Draws one frame into a fresh recording and tells whether the waiting notice was drawn.
    bool drawShowsNotice() {
        // Calls of earlier frames would otherwise count as well. Afterwards the recorder holds
        // just this frame, which callers may go on to inspect.
        rec->clearCalls();
        vis.draw();
        for (const auto& c : rec->callsOf(ofRecordedCall::BITMAP_STRING))
            if (c.text == kNotice) return true;
        return false;
    }

    std::shared_ptr<ofRecordingRenderer> rec = std::make_shared<ofRecordingRenderer>();
    VexloVisualization vis;
};

TEST_F(VisualizationTest, RouteKeys) {
    const std::pair<const char*, const char*> cases[] = {
        {"/accel/xy", "/accel"}, {"/a/b/c", "/a"},   {"/accel", "/accel"}, {"/", "/"}, {"//x", "/"},
        {"/a/", "/a"},           {"abc/def", "abc"}, {"a", "a"},
    };
    for (const auto& [address, key] : cases) {
        std::string a = address;
        EXPECT_EQ(vis.getRoute(a), key) << address;
    }
}

TEST_F(VisualizationTest, PanelsRunInByteWiseKeyOrder) {
    send("/ab/x", {1});
    send("/\xC3\xA9/x", {1});  // a byte above 127 sorts after every ASCII byte
    send("/a/x", {1});
    send("/z/x", {1});
    send("/Z/x", {1});
    // 'Z' is 90 and 'a' is 97, so upper case comes first; "/a" is a prefix of "/ab" and precedes
    // it. The byte 0xC3 counts as 195, not as a negative char.
    EXPECT_EQ(keys(), (std::vector<std::string>{"/Z", "/a", "/ab", "/z", "/\xC3\xA9"}));
}

TEST_F(VisualizationTest, OneRouteKeyGathersItsAddressesAsSubGraphs) {
    send("/a/x", {1});
    send("/a/y", {2});
    ASSERT_EQ(vis.getPanels().size(), 1u);
    EXPECT_EQ(panel("/a")->getNumGraphs(), 2u);
    send("/b/x", {3});
    EXPECT_EQ(keys(), (std::vector<std::string>{"/a", "/b"}));
}

TEST_F(VisualizationTest, PanelsAreStackedBySubGraphCount) {
    send("/a/x", {1});
    send("/a/y", {2});
    send("/b/x", {3});
    vis.update();
    EXPECT_EQ(vis.getNumGraphs(), 3u);
    // Three sub-graphs share 768 px, 256 each: "/a" holds two and gets 512, and "/b" starts where
    // it ends.
    EXPECT_EQ(panel("/a")->getSharedState().area, ofRectangle(0, 0, 1024, 512));
    EXPECT_EQ(panel("/b")->getSharedState().area, ofRectangle(0, 512, 1024, 256));
}

TEST_F(VisualizationTest, FirstMessageIsLaidOutInTheSameFrameWithoutNotice) {
    EXPECT_TRUE(drawShowsNotice());
    send("/accel/xy", {0.2, -0.7});
    // Before the update pass the panel has a finite placeholder rectangle.
    const ofRectangle parked = panel("/accel")->getSharedState().area;
    // The recorded total is still 0 here, so there is no share of the height to compute yet.
    EXPECT_EQ(parked, ofRectangle(0, 0, 1024, 0));
    vis.update();
    EXPECT_EQ(vis.getNumGraphs(), 1u);
    EXPECT_EQ(panel("/accel")->getSharedState().area, ofRectangle(0, 0, 1024, 768));
    EXPECT_FALSE(drawShowsNotice());
}

TEST_F(VisualizationTest, NewPanelGetsHeightZeroUntilThePassCountsIt) {
    send("/a/x", {1});
    vis.update();
    send("/b/x", {1});
    // Parked at the lower edge of the area, so "/a" keeps its full height until the pass counts
    // both and gives each 768 / 2 = 384.
    EXPECT_EQ(panel("/b")->getSharedState().area, ofRectangle(0, 768, 1024, 0));
    vis.update();
    EXPECT_EQ(panel("/a")->getSharedState().area, ofRectangle(0, 0, 1024, 384));
    EXPECT_EQ(panel("/b")->getSharedState().area, ofRectangle(0, 384, 1024, 384));
}

// The re-stacking at a new panel waits for the update pass, which stacks the panels as they stood when the
// last new panel came. It shows when that pass ends early at a panel without sub-graphs, so that its own
// layout does not follow: here /c takes nothing. /a had one sub-graph when the pass recorded 1.
TEST_F(VisualizationTest, LayoutAtANewPanelIsTheOneOfItsMoment) {
    struct Case {
        const char* name;
        std::vector<std::string> addresses;  // in order; /c/x gets 300 values, the others one
        ofRectangle a, c;
    };
    const Case cases[] = {
        // /a counts two at /c's arrival: 2 units of 768 from the top, /c below with height 0.
        {"grown_before", {"/a/y", "/c/x"}, {0, 0, 1024, 1536}, {0, 1536, 1024, 0}},
        // /a grows after /c's arrival: the layout of that moment gave /a one unit.
        {"grown_after", {"/c/x", "/a/y"}, {0, 0, 1024, 768}, {0, 768, 1024, 0}},
    };
    for (const Case& c : cases) {
        VexloVisualization v;
        v.setup(ofRectangle(0, 0, 1024, 768), 256);
        std::string first = "/a/x";
        std::vector<double> one{1};
        v.addData(first, one);
        v.update();
        for (std::string address : c.addresses) {
            std::vector<double> values = address == "/c/x" ? std::vector<double>(300, 1.0) : one;
            v.addData(address, values);
        }
        v.update();
        EXPECT_EQ(v.getNumGraphs(), 1u) << c.name;
        EXPECT_EQ(v.getPanels().at("/a")->getSharedState().area, c.a) << c.name;
        EXPECT_EQ(v.getPanels().at("/c")->getSharedState().area, c.c) << c.name;
    }
}

TEST_F(VisualizationTest, WaitingNoticeBox) {
    vis.draw();
    const auto rects = rec->callsOf(ofRecordedCall::RECTANGLE);
    const auto texts = rec->callsOf(ofRecordedCall::BITMAP_STRING);
    ASSERT_EQ(rects.size(), 1u);
    ASSERT_EQ(texts.size(), 1u);
    // The notice is 37 * 8 = 296 px wide, so centred text starts at (1024 - 296) / 2 = 364. The
    // box starts 2 px to the left and is 4 px wider.
    EXPECT_EQ(rects[0].args, (std::vector<float>{362, 14, 300, -12}));
    EXPECT_EQ(rects[0].style.color, ofColor(24, 219, 92, 255));
    EXPECT_EQ(texts[0].text, kNotice);
    EXPECT_EQ(texts[0].args, (std::vector<float>{364, 12}));
    EXPECT_EQ(texts[0].style.color, ofColor(255, 157, 117, 255));
}

TEST_F(VisualizationTest, PassStopsAtAPanelWithoutSubGraphs) {
    // /a's only message holds as many values as the history size, so its history graph takes none.
    send("/a/x", std::vector<double>(256, 0.5));
    send("/b/x", {1});
    EXPECT_EQ(panel("/a")->getNumGraphs(), 0u);
    // Panels are visited in key order, so the pass meets the empty "/a" before "/b" and ends
    // there. A total is recorded only by a pass that completes, so "/b" alone does not lift it
    // above 0.
    vis.update();
    EXPECT_EQ(vis.getNumGraphs(), 0u);
    EXPECT_TRUE(drawShowsNotice());
    // The notice is drawn last, over the panels.
    const auto draws = rec->drawCalls();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().text, kNotice);
    // Once /a reports a sub-graph the pass completes.
    send("/a/x", {1});
    vis.update();
    EXPECT_EQ(vis.getNumGraphs(), 2u);
    EXPECT_FALSE(drawShowsNotice());
}

TEST_F(VisualizationTest, PassKeepsTotalAndLayoutWhileAPanelIsEmpty) {
    send("/a/x", {1});
    send("/b/x", {1});
    vis.update();
    const ofRectangle before = panel("/b")->getSharedState().area;
    send("/a/y", std::vector<double>(300, 1.0));  // dropped by the history graph: no new sub-graph
    // "/c" sorts last, so the pass has already gone through "/a" and "/b" when it stops. The old
    // total of 2 and the old layout must survive that too.
    send("/c/x", std::vector<double>(300, 1.0));  // a new panel that takes nothing
    vis.update();
    EXPECT_EQ(vis.getNumGraphs(), 2u);
    EXPECT_EQ(panel("/b")->getSharedState().area, before);
}

TEST_F(VisualizationTest, HiddenGuiDrawsGraphsAndNoticeButNoMenus) {
    send("/a/x", {1});
    vis.update();
    vis.draw();
    EXPECT_FALSE(rec->callsOf(ofRecordedCall::PATH).empty());  // the route-key toggle's panel
    vis.setGuiHidden(true);
    rec->clearCalls();
    vis.draw();
    EXPECT_TRUE(rec->callsOf(ofRecordedCall::PATH).empty());
    EXPECT_TRUE(rec->callsOf(ofRecordedCall::MESH).empty());
    // Shows that the frame was really drawn, so the empty path and mesh lists above mean hidden
    // menus and not a skipped frame.
    EXPECT_FALSE(rec->callsOf(ofRecordedCall::END_SHAPE).empty());  // the graph itself
    vis.setGuiHidden(false);
    rec->clearCalls();
    vis.draw();
    EXPECT_FALSE(rec->callsOf(ofRecordedCall::PATH).empty());
}

TEST_F(VisualizationTest, SetSizeRestacksAtOnce) {
    vis.setSize(ofVec2f(800, 600));
    EXPECT_EQ(vis.getArea(), ofRectangle(0, 0, 800, 600));
    send("/a/x", {1});
    send("/b/x", {1});
    vis.update();
    // No update follows: setSize itself has to restack, using the total of 2 from the last pass.
    vis.setSize(ofVec2f(1024, 768));
    EXPECT_EQ(panel("/a")->getSharedState().area, ofRectangle(0, 0, 1024, 384));
    EXPECT_EQ(panel("/b")->getSharedState().area, ofRectangle(0, 384, 1024, 384));
}

TEST_F(VisualizationTest, ResetDeletesEveryPanelAndTheNoticeComesBack) {
    send("/a/x", {1});
    vis.setGuiHidden(true);
    vis.update();
    EXPECT_FALSE(drawShowsNotice());
    vis.reset();
    EXPECT_TRUE(vis.getPanels().empty());
    EXPECT_TRUE(vis.isGuiHidden());
    EXPECT_EQ(vis.getNumGraphs(), 0u);  // the total goes with the panels
    vis.update();
    EXPECT_EQ(vis.getNumGraphs(), 0u);
    EXPECT_TRUE(drawShowsNotice());
}

TEST_F(VisualizationTest, MessagesRightAfterResetKeepTheNoticeAway) {
    send("/a/x", {1});
    vis.update();
    vis.reset();
    // Arrives before the next pass, so the total goes from 1 to 1 and no pass records the 0 that
    // would bring the notice back.
    send("/a/x", {2});
    vis.update();
    EXPECT_EQ(vis.getNumGraphs(), 1u);
    EXPECT_FALSE(drawShowsNotice());
}

// Panels that come back after reset to the total they had, in one frame, are stacked again whichever
// arrives first.
TEST_F(VisualizationTest, PanelsBackAfterResetAtTheSameTotalAreStackedAgain) {
    for (const char* first : {"/a/x", "/b/x"}) {
        SCOPED_TRACE(first);
        send("/a/x", {1});
        send("/b/x", {1});
        vis.update();
        vis.reset();
        send(first, {1});
        send(first == std::string("/a/x") ? "/b/x" : "/a/x", {1});
        vis.update();
        EXPECT_EQ(panel("/a")->getSharedState().area, ofRectangle(0, 0, 1024, 384));
        EXPECT_EQ(panel("/b")->getSharedState().area, ofRectangle(0, 384, 1024, 384));
        vis.reset();
    }
}

TEST_F(VisualizationTest, EmptyAddressGetsNoPanel) {
    send("", {1});
    EXPECT_TRUE(vis.getPanels().empty());
    send("/a/x", {1});
    // The dropped message leaves no trace, and later addresses are routed as usual.
    EXPECT_EQ(keys(), std::vector<std::string>{"/a"});
}

TEST_F(VisualizationTest, MessageWithoutValuesIsRouted) {
    send("/a/x", {});
    ASSERT_NE(panel("/a"), nullptr);
    // A message without values still creates its sub-graph, so the panel counts in the pass. One
    // with too many values creates none.
    EXPECT_EQ(panel("/a")->getNumGraphs(), 1u);
}

}  // namespace
