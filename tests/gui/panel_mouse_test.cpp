// The control panel's mouse handling through the core events: grabbing and dragging by the header band,
// the drawn-recently rule, releases, and how the panel shares the mouse with its controls and the app.
#include <vector>

#include "gui_fixture.h"
#include "ofxGui.h"

namespace {

// A drawn panel at (0, 0), 200 by 38, holding one toggle at (0, 20) whose check box is (1, 21, 16, 16).
class PanelMouseTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        panel.setup("", "settings.xml", 0, 0);
        panel.add(toggle.setup("t", false, 200, 18));
        panel.draw();
    }
    ofxPanel panel;
    ofxToggle toggle;
};

// An application handler at priority 100 that counts what reaches it.
struct AppListener {
    AppListener() {
        ofAddListener(ofEvents().mousePressed, this, &AppListener::pressed, OF_EVENT_ORDER_APP);
        ofAddListener(ofEvents().mouseDragged, this, &AppListener::dragged, OF_EVENT_ORDER_APP);
        ofAddListener(ofEvents().mouseReleased, this, &AppListener::released, OF_EVENT_ORDER_APP);
    }
    ~AppListener() {
        ofRemoveListener(ofEvents().mousePressed, this, &AppListener::pressed, OF_EVENT_ORDER_APP);
        ofRemoveListener(ofEvents().mouseDragged, this, &AppListener::dragged, OF_EVENT_ORDER_APP);
        ofRemoveListener(ofEvents().mouseReleased, this, &AppListener::released, OF_EVENT_ORDER_APP);
    }
    void pressed(ofMouseEventArgs&) { ++presses; }
    void dragged(ofMouseEventArgs&) { ++drags; }
    void released(ofMouseEventArgs&) { ++releases; }
    int presses = 0, drags = 0, releases = 0;
};

TEST_F(PanelMouseTest, PressGrabsOnlyInsideTheHeaderBand) {
    struct Case {
        float x, y;
        bool grabbed;
    };
    const Case cases[] = {
        {0, 5, false},                                          // left edge: outside
        {100, 0, false},                                        // top edge: outside
        {200, 5, false},                                        // right edge: outside
        {100, 18, true},                                        // last row of the header band
        {100, 18.5f, false}, {100, 1, true}, {100, 30, false},  // inside, below the header band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_FALSE(ofNotifyMousePressed(c.x, c.y));  // a press that hits no control goes on
        EXPECT_EQ(panel.isGrabbed(), c.grabbed);
        if (c.grabbed) {
            EXPECT_EQ(panel.getGrabOffset(), ofVec3f(c.x, c.y, 0));
        }
        ofNotifyMouseReleased(c.x, c.y);
        EXPECT_FALSE(panel.isGrabbed());
    }
    EXPECT_FALSE(toggle);
}

TEST_F(PanelMouseTest, DragMovesPanelAndControlsAndIsUsedUp) {
    AppListener app;
    ofNotifyMousePressed(100, 18);
    EXPECT_TRUE(ofNotifyMouseDragged(300, 400));
    EXPECT_EQ(app.drags, 0);
    EXPECT_TRUE(sameRect(panel.getShape(), ofRectangle(200, 382, 200, 38)));
    EXPECT_TRUE(sameRect(toggle.getShape(), ofRectangle(200, 402, 200, 18)));

    // A release away from the panel ends the drag and goes on to the application.
    EXPECT_FALSE(ofNotifyMouseReleased(10, 10));
    EXPECT_EQ(app.releases, 1);
    EXPECT_FALSE(panel.isGrabbed());
    EXPECT_FALSE(ofNotifyMouseDragged(500, 500));
    EXPECT_TRUE(sameRect(panel.getShape(), ofRectangle(200, 382, 200, 38)));

    // Its owner puts it back in its place.
    panel.setPosition(0, 0);
    EXPECT_TRUE(sameRect(toggle.getShape(), ofRectangle(0, 20, 200, 18)));
    rec->clearCalls();
    panel.draw();
    EXPECT_TRUE(sameRect(paths()[0].path.getRectangles()[0], ofRectangle(0, 0, 201, 35)));
}

TEST_F(PanelMouseTest, DrawnRecentlyRuleGatesPressesAndDrags) {
    struct Case {
        int framesSinceDraw;
        bool takesInput;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{5, false}}) {
        SCOPED_TRACE(c.framesSinceDraw);
        panel.setPosition(0, 0);
        panel.draw();
        toggle = false;
        skipFrames(c.framesSinceDraw);
        ofNotifyMousePressed(100, 18);
        EXPECT_EQ(panel.isGrabbed(), c.takesInput);
        EXPECT_EQ(ofNotifyMouseDragged(150, 50), c.takesInput);
        ofNotifyMouseReleased(150, 50);
        panel.setPosition(0, 0);                               // back in place without drawing
        EXPECT_EQ(ofNotifyMousePressed(5, 25), c.takesInput);  // the toggle's check box
        EXPECT_EQ(static_cast<bool>(toggle), c.takesInput);
        ofNotifyMouseReleased(5, 25);
    }
}

TEST_F(PanelMouseTest, PanelThatStopsBeingDrawnEndsTheGrab) {
    ofNotifyMousePressed(100, 18);
    ASSERT_TRUE(panel.isGrabbed());
    skipFrames(2);
    EXPECT_FALSE(ofNotifyMouseDragged(300, 400));
    EXPECT_FALSE(panel.isGrabbed());
    EXPECT_TRUE(sameRect(panel.getShape(), ofRectangle(0, 0, 200, 38)));
    // Drawn again, a drag without a new press does not move it.
    panel.draw();
    EXPECT_FALSE(ofNotifyMouseDragged(300, 400));
    EXPECT_TRUE(sameRect(panel.getShape(), ofRectangle(0, 0, 200, 38)));
}

TEST_F(PanelMouseTest, ReleaseIsUsedUpOnlyInsideADrawnPanel) {
    EXPECT_TRUE(ofNotifyMouseReleased(100, 30));
    EXPECT_FALSE(ofNotifyMouseReleased(0, 30));  // on the edge
    EXPECT_FALSE(ofNotifyMouseReleased(300, 30));
    skipFrames(2);
    EXPECT_FALSE(ofNotifyMouseReleased(100, 30));
}

TEST_F(PanelMouseTest, ControlGetsTheMouseOnlyThroughThePanel) {
    EXPECT_FALSE(toggle.isRegisteredForMouseEvents());
    EXPECT_EQ(ofEvents().mousePressed.size(), 1u);  // the panel alone
    // One click flips the toggle once, and the press and release it took end there.
    AppListener app;
    EXPECT_TRUE(ofNotifyMousePressed(5, 25));
    EXPECT_TRUE(ofNotifyMouseReleased(5, 25));
    EXPECT_TRUE(toggle);
    EXPECT_EQ(app.presses, 0);
    EXPECT_EQ(app.releases, 0);
    // A press elsewhere in the panel reaches the application.
    EXPECT_FALSE(ofNotifyMousePressed(100, 30));
    EXPECT_EQ(app.presses, 1);
    EXPECT_TRUE(toggle);
    // Setting the control up again leaves it to the panel: one click is still one flip.
    toggle.setup("t", false, 200, 18);
    EXPECT_FALSE(toggle.isRegisteredForMouseEvents());
    ofNotifyMousePressed(5, 25);
    ofNotifyMouseReleased(5, 25);
    EXPECT_TRUE(toggle);
}

TEST_F(PanelMouseTest, PanelSeesTheMouseBeforeTheApplication) {
    // The application subscribed first, yet the panel (priority 0) runs before it (priority 100).
    ofxPanel late;
    AppListener app;
    late.setup("", "settings.xml", 0, 100);
    ofxToggle t;
    late.add(t.setup("late", false, 200, 18));
    late.draw();
    EXPECT_TRUE(ofNotifyMousePressed(5, 125));
    EXPECT_TRUE(t);
    EXPECT_EQ(app.presses, 0);
    ofNotifyMouseReleased(5, 125);
}

// Where drawn panels overlap, the one drawn last lies on top and alone takes the mouse there, though the
// one beneath subscribed first; the one beneath takes nothing there, not even what the top one leaves.
TEST_F(PanelMouseTest, OverlappingPanelsOnlyTheOneDrawnLastTakesTheMouse) {
    // Over the fixture's panel: header band (0, 11, 200, 18) across its toggle's box (1, 21, 16, 16),
    // and a toggle whose box (1, 31, 16, 16) overlaps that box at y 31 to 37.
    ofxPanel top;
    ofxToggle t;
    top.setup("", "settings.xml", 0, 10);
    top.add(t.setup("top", false, 200, 18));
    top.draw();

    EXPECT_TRUE(ofNotifyMousePressed(5, 35));
    EXPECT_TRUE(ofNotifyMouseReleased(5, 35));
    EXPECT_TRUE(t);
    EXPECT_FALSE(toggle);

    // The top panel's header band takes the press without using it up; the toggle beneath stays off.
    AppListener app;
    EXPECT_FALSE(ofNotifyMousePressed(5, 25));
    EXPECT_EQ(app.presses, 1);
    EXPECT_TRUE(top.isGrabbed());
    EXPECT_FALSE(toggle);
    // The release there reaches the top panel, which it ends the drag of.
    EXPECT_TRUE(ofNotifyMouseReleased(5, 25));
    EXPECT_FALSE(top.isGrabbed());

    // Drawn again, the fixture's panel lies on top.
    panel.draw();
    ofNotifyMousePressed(5, 35);
    ofNotifyMouseReleased(5, 35);
    EXPECT_TRUE(toggle);
    EXPECT_TRUE(t);
}

TEST_F(PanelMouseTest, PanelNeverDrawnTakesNothing) {
    ofxPanel fresh;
    ofxToggle t;
    fresh.setup("", "settings.xml", 300, 0);
    fresh.add(t.setup("fresh", false, 200, 18));
    EXPECT_FALSE(ofNotifyMousePressed(305, 25));
    EXPECT_FALSE(ofNotifyMouseReleased(305, 25));
    EXPECT_FALSE(t);
    fresh.draw();
    EXPECT_TRUE(ofNotifyMousePressed(305, 25));
    EXPECT_TRUE(t);
    ofNotifyMouseReleased(305, 25);
}

TEST_F(PanelMouseTest, DestroyedPanelLeavesTheEvents) {
    {
        ofxPanel temporary;
        temporary.setup("", "settings.xml", 0, 0);
        temporary.setup("", "settings.xml", 0, 0);  // subscribes once only
        EXPECT_EQ(ofEvents().mousePressed.size(), 2u);
    }
    EXPECT_EQ(ofEvents().mousePressed.size(), 1u);
    EXPECT_EQ(ofEvents().mouseExited.size(), 1u);
}

TEST_F(PanelMouseTest, MoveAndScrollAreUsedUpInsideADrawnPanel) {
    struct Case {
        float x, y;
        int framesSinceDraw;
        bool usedUp;
    };
    const Case cases[] = {{100, 30, 0, true}, {100, 30, 1, true},  {100, 30, 2, false},
                          {0, 30, 0, false},  {100, 38, 0, false}, {300, 30, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " after " << c.framesSinceDraw);
        panel.draw();
        skipFrames(c.framesSinceDraw);
        EXPECT_EQ(ofNotifyMouseMoved(c.x, c.y), c.usedUp);
        EXPECT_EQ(ofNotifyMouseScrolled(c.x, c.y, 0, 1), c.usedUp);
    }
    EXPECT_FALSE(ofNotifyMouseEntered(100, 30));
    EXPECT_FALSE(ofNotifyMouseExited(100, 30));
}

// The controls get a press only after it made the panel active, that is, inside the panel.
TEST_F(PanelMouseTest, ControlOutsideThePanelGetsNoPress) {
    toggle.setPosition(0, 100);
    panel.draw();
    EXPECT_FALSE(ofNotifyMousePressed(5, 105));
    EXPECT_FALSE(toggle);
    toggle.setPosition(0, 20);
    EXPECT_TRUE(ofNotifyMousePressed(5, 25));
    EXPECT_TRUE(toggle);
}

}  // namespace
