// The controls on their own: the toggle's click and look, the int slider's mapping and change event,
// the label's text, and that every change of a control's value reaches the picture.
#include <functional>
#include <memory>
#include <vector>

#include "gui_fixture.h"
#include "ofBitmapFont.h"
#include "ofxGui.h"

namespace {

using ControlsTest = GuiTest;

// Layout and colour figures that other tests here build on: the 200 by 18 row, the 4 px text inset
// and the grey 128 of slider bars and filled check boxes.
TEST_F(ControlsTest, ClassWideDefaults) {
    EXPECT_EQ(ofxBaseGui::defaultWidth, 200);
    EXPECT_EQ(ofxBaseGui::defaultHeight, 18);
    EXPECT_EQ(ofxBaseGui::textPadding, 4);
    EXPECT_EQ(ofxBaseGui::headerBackgroundColor, ofColor(64, 64, 64, 255));
    EXPECT_EQ(ofxBaseGui::backgroundColor, ofColor(0, 0, 0, 255));
    EXPECT_EQ(ofxBaseGui::borderColor, ofColor(120, 120, 120, 100));
    EXPECT_EQ(ofxBaseGui::textColor, ofColor(255, 255, 255, 255));
    EXPECT_EQ(ofxBaseGui::fillColor, ofColor(128, 128, 128, 255));
}

TEST_F(ControlsTest, ToggleFlipsOnAPressInsideItsCheckBox) {
    ofxToggle toggle;
    toggle.setup("Scope", false, 200, 18);
    toggle.setPosition(0, 0);
    // Drawn first because a control that was not drawn recently takes no mouse input; without this
    // every press below would return false.
    toggle.draw();
    struct Case {
        float x, y;
        bool flips;
    };
    // The check box covers 1 to 17 on both axes with its edges excluded: 16.5 is inside, while 1
    // and 17 miss. The last point lies within the toggle but outside its box, so being over the
    // control is not enough.
    const Case cases[] = {
        {5, 5, true}, {16.5f, 16.5f, true}, {1, 5, false}, {17, 5, false}, {5, 17, false}, {100, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // Read anew for each case because the state carries over: the first hit turns the toggle
        // on, the second turns it off, and the misses leave it off, which the last check of the
        // test relies on.
        const bool before = toggle;
        EXPECT_EQ(ofNotifyMousePressed(c.x, c.y), c.flips);
        EXPECT_EQ(ofNotifyMouseDragged(c.x + 50, c.y), c.flips);  // held by the toggle, but never flips it
        EXPECT_EQ(ofNotifyMouseReleased(c.x, c.y), c.flips);
        EXPECT_EQ(static_cast<bool>(toggle), c.flips ? !before : before);
    }
    // Not drawn in this frame or the one before: no flip.
    skipFrames(2);
    EXPECT_FALSE(ofNotifyMousePressed(5, 5));
    EXPECT_FALSE(toggle);
}

TEST_F(ControlsTest, ToggleValueAssignmentRaisesItsEvent) {
    ofxToggle toggle;
    std::vector<bool> seen;
    struct Recorder {
        std::vector<bool>* seen;
        void changed(bool& v) { seen->push_back(v); }
    } recorder{&seen};
    // Subscribed ahead of setup so that the event raised by setup itself is recorded as the first
    // entry.
    toggle.addListener(&recorder, &Recorder::changed, 200);
    toggle.setup("t", true, 200, 18);
    toggle = true;
    toggle = false;
    // Removal takes the same object, method and priority as the subscription. The assignment after
    // it must leave no fourth entry.
    toggle.removeListener(&recorder, &Recorder::changed, 200);
    toggle = true;
    // One entry from setup, one from assigning true over true, one from false: an assignment
    // raises the event even when the value stays the same.
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
    const bool& ref = toggle;
    EXPECT_TRUE(ref);
}

TEST_F(ControlsTest, ToggleDrawsBackgroundCheckBoxAndName) {
    ofxToggle toggle;
    toggle.setup("Scope", false, 200, 18);
    toggle.setPosition(0, 20);
    toggle.setBackgroundColor(ofColor(0, 0, 0, 127));
    toggle.draw();
    // Paths come in drawing order, background first, then the check box, which sits 1 px inside
    // the 18 px row and so measures 16 by 16.
    auto p = paths();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_TRUE(sameRect(p[0].path.getRectangles()[0], ofRectangle(0, 20, 200, 18)));
    EXPECT_TRUE(p[0].path.isFilled());
    EXPECT_EQ(p[0].path.getFillColor(), ofColor(0, 0, 0, 127));
    EXPECT_TRUE(sameRect(p[1].path.getRectangles()[0], ofRectangle(1, 21, 16, 16)));
    EXPECT_FALSE(p[1].path.isFilled());  // off: an outline
    EXPECT_EQ(p[1].path.getStrokeColor(), ofColor(128, 128, 128, 255));
    EXPECT_EQ(p[1].path.getStrokeWidth(), 1.0f);
    ASSERT_EQ(meshes().size(), 1u);
    // The name starts at x 22, clear of the box that ends at 17, and its baseline is 13 px below
    // the control's top: 20 + 13 = 33.
    EXPECT_EQ(meshes()[0].mesh.getVertices(), ofBitmapFont::textMesh("Scope", 22, 33).getVertices());

    toggle = true;  // on: filled, seen at the next draw without any redraw call
    // Drops the first draw's records, so the count of two paths below belongs to the second draw
    // alone.
    rec->clearCalls();
    toggle.draw();
    p = paths();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_TRUE(p[1].path.isFilled());
    EXPECT_EQ(p[1].path.getFillColor(), ofColor(128, 128, 128, 255));
}

TEST_F(ControlsTest, LabelShowsNameColonBlankValue) {
    ofxLabel label;
    label.setup("Graph Type", "", 200, 18);
    // An empty value still leaves the colon and the blank after the name.
    EXPECT_EQ(label.getText(), "Graph Type: ");
    label = "on";
    EXPECT_EQ(label.getText(), "Graph Type: on");
    label.setPosition(10, 10);
    label.draw();
    ASSERT_EQ(meshes().size(), 1u);
    EXPECT_EQ(meshes()[0].mesh.getVertices(), ofBitmapFont::textMesh("Graph Type: on", 14, 23).getVertices());
    // The point lies inside the drawn label, yet a label takes no press.
    EXPECT_FALSE(ofNotifyMousePressed(20, 15));
}

// A slider 200 px wide at (0, 0) over 4 to 4096, as the history size uses it.
class SliderTest : public GuiTest {
protected:
    // The listener goes on before setup, so each test starts with 256 already in the list, and the
    // draw makes the slider ready for mouse input and leaves one recorded picture to inspect.
    void SetUp() override {
        GuiTest::SetUp();
        slider.addListener(this, &SliderTest::changed, 200);
        slider.setup("History Size", 256, 4, 4096, 200, 18);
        slider.setPosition(0, 0);
        slider.draw();
    }
    void TearDown() override {
        // Unsubscribes while both the slider and this fixture are still alive.
        slider.removeListener(this, &SliderTest::changed, 200);
        GuiTest::TearDown();
    }
    void changed(int& v) {
        seen.push_back(v);
        if (reassign) slider = v;  // stored without raising the event again
    }
    ofxSlider<int> slider;
    std::vector<int> seen;
    bool reassign = false;
};

TEST_F(SliderTest, SetupAndEveryAssignmentRaiseTheChangeEvent) {
    EXPECT_EQ(seen, (std::vector<int>{256}));
    reassign = true;
    // The same value again, now with the listener writing back into the slider from inside the
    // event. If that inner write raised the event too, the list would hold extra entries or the
    // calls would never end.
    slider = 256;
    slider = 1000;
    EXPECT_EQ(seen, (std::vector<int>{256, 256, 1000}));
    const int& ref = slider;
    EXPECT_EQ(ref, 1000);
    EXPECT_EQ(slider.getMin(), 4);
    EXPECT_EQ(slider.getMax(), 4096);
}

TEST_F(SliderTest, DragMapsTheMouseToAWholeNumberInTheRange) {
    struct Case {
        float x;
        int value;
    };
    // Value = 4 + x / 200 * 4092, rounded to the nearest whole number and held within 4 to 4096.
    // So 100.03 gives 2050.61 and becomes 2051, where cutting off the fraction would give 2050,
    // and 0.02 gives 4.41 and becomes 4.
    const Case cases[] = {
        {100, 2050}, {50, 1027}, {0, 4}, {-40, 4}, {200, 4096}, {900, 4096}, {0.02f, 4}, {100.03f, 2051},
    };
    // The press alone already sets the value; it also makes the slider hold the mouse, so the
    // drags to -40 and 900 still count.
    ASSERT_TRUE(ofNotifyMousePressed(100, 9));
    EXPECT_EQ(static_cast<int>(slider), 2050);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_TRUE(ofNotifyMouseDragged(c.x, 9));
        EXPECT_EQ(static_cast<int>(slider), c.value);
    }
    EXPECT_TRUE(ofNotifyMouseReleased(100, 9));
    // The release at x 100 would map to 2050, so 2051 as the last event shows that a release does
    // not set the value.
    EXPECT_EQ(seen.back(), 2051);
    // Released, drags no longer move it; a press outside does not take it.
    EXPECT_FALSE(ofNotifyMouseDragged(10, 9));
    EXPECT_FALSE(ofNotifyMousePressed(250, 9));
    EXPECT_FALSE(ofNotifyMouseDragged(10, 9));
    EXPECT_EQ(static_cast<int>(slider), 2051);
}

TEST_F(SliderTest, TakesNoInputWhenNotDrawn) {
    skipFrames(2);
    EXPECT_FALSE(ofNotifyMousePressed(100, 9));
    EXPECT_EQ(static_cast<int>(slider), 256);
}

TEST_F(SliderTest, DrawsBarToTheValueWithNameAndValueText) {
    // Looks at the draw made in SetUp; nothing is drawn here.
    const auto p = paths();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_TRUE(sameRect(p[0].path.getRectangles()[0], ofRectangle(0, 0, 200, 18)));
    EXPECT_EQ(p[0].path.getFillColor(), ofColor(0, 0, 0, 255));
    const ofRectangle bar = p[1].path.getRectangles()[0];
    // The bar's share is (256 - 4) / (4096 - 4) of 200 px, about 12.3 px. Its width is compared
    // apart from the rest of the rectangle, with float tolerance.
    EXPECT_FLOAT_EQ(bar.width, 200.0f * 252 / 4092);
    EXPECT_TRUE(sameRect(ofRectangle(bar.x, bar.y, 0, bar.height), ofRectangle(0, 0, 0, 18)));
    EXPECT_EQ(p[1].path.getFillColor(), ofColor(128, 128, 128, 255));
    ofMesh text = ofBitmapFont::textMesh("History Size", 4, 13);
    // Three characters of 8 px take 24 px, so the text starts at 200 - 4 - 24 = 172. It is
    // appended after the name because both are drawn as one mesh, in that order.
    text.append(ofBitmapFont::textMesh("256", 172, 13));  // right-aligned, 4 px in
    ASSERT_EQ(meshes().size(), 1u);
    EXPECT_EQ(meshes()[0].mesh.getVertices(), text.getVertices());
}

// However the value changes, the next draw shows it: through the control, its parameter, a copy of the
// parameter, or while a listener ahead of the application's ends the change event.
TEST_F(SliderTest, EveryChangeOfTheValueIsDrawnAtTheNextDraw) {
    struct Stopper {
        // Returning true ends the event, so listeners with a later priority are not called.
        bool changed(int&) { return true; }
    } stopper;
    ofParameter<int> copy = slider.getParameter();
    struct Case {
        const char* way;
        std::function<void(int)> set;
    };
    const Case cases[] = {
        {"assignment", [&](int v) { slider = v; }},
        {"parameter", [&](int v) { slider.getParameter() = v; }},
        {"copy", [&](int v) { copy = v; }},
        {"event ended",
         [&](int v) {
             // Priority -1 puts the stopper ahead of the fixture's listener at 200. The new value
             // must be drawn even though the event goes no further.
             slider.addListener(&stopper, &Stopper::changed, -1);
             slider = v;
             slider.removeListener(&stopper, &Stopper::changed, -1);
         }},
    };
    // Each case sets a value of its own, 1000 to 4000, so a bar left over from the case before has
    // the wrong width and fails. All four stay below the maximum of 4096.
    int value = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        c.set(value);
        rec->clearCalls();
        slider.draw();
        ASSERT_EQ(paths().size(), 2u);
        EXPECT_FLOAT_EQ(paths()[1].path.getRectangles()[0].width, 200.0f * (value - 4) / 4092);
        value += 1000;
    }
}

// A copy of a control's parameter may outlive the control; changing it then reaches no control.
TEST(ControlParameter, OutlivesItsControl) {
    // Held by pointer so that the control can be destroyed while the copy of its parameter lives
    // on.
    auto toggle = std::make_unique<ofxToggle>();
    toggle->setup("t", false, 200, 18);
    ofParameter<bool> copy = toggle->getParameter();
    toggle.reset();
    // If the destroyed control were still subscribed to the shared value, this assignment would
    // call into freed memory.
    copy = true;
    EXPECT_TRUE(copy.get());
}

TEST_F(SliderTest, WorksInsideAPanel) {
    ofxPanel panel;
    panel.setup("", "settings.xml", 0, 0);
    panel.add(&slider);
    panel.draw();
    // The panel moved the slider below its header, to y 20, which is why the mouse events use y
    // 29, the middle of the row.
    ASSERT_TRUE(sameRect(slider.getShape(), ofRectangle(0, 20, 200, 18)));
    EXPECT_TRUE(ofNotifyMousePressed(100, 29));
    EXPECT_TRUE(ofNotifyMouseDragged(250, 29));
    EXPECT_TRUE(ofNotifyMouseReleased(250, 29));
    // 256 from SetUp, 2050 from the press, 4096 from the drag past the right end. One entry for
    // each shows that the slider does not handle the same mouse event twice.
    EXPECT_EQ(seen, (std::vector<int>{256, 2050, 4096}));
}

TEST(FloatSlider, MapsLinearlyAndClamps) {
    ofxSlider<float> slider;
    slider.setup("gain", 0.5f, 0.0f, 2.0f, 100, 18);
    // 25 of 100 px is a quarter of the range 0 to 2, so 0.5: a float slider keeps the fraction.
    // Positions beyond either end give the nearest limit.
    EXPECT_FLOAT_EQ(slider.valueAt(25), 0.5f);
    EXPECT_FLOAT_EQ(slider.valueAt(-5), 0.0f);
    EXPECT_FLOAT_EQ(slider.valueAt(150), 2.0f);
}

}  // namespace
