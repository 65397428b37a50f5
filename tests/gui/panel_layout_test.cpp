// The control panel's geometry and what it paints: sizes, border, header band, name, blending.
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gui_fixture.h"
#include "ofBitmapFont.h"
#include "ofxGui.h"

namespace {

using PanelLayoutTest = GuiTest;

// Without entries the panel's height is the 18 px header band plus 1. The border is 1 px wider
// than the panel and 3 px less high (201 by 16), and the band starts 1 px below the top.
TEST_F(PanelLayoutTest, EmptyPanelDrawsBorderAndHeaderBandOnly) {
    ofxPanel panel;
    panel.setup("", "settings.xml", 10, 10);
    panel.setBackgroundColor(ofColor(0, 0, 0, 127));  // stored, never painted
    EXPECT_EQ(panel.getWidth(), 200.0f);
    EXPECT_EQ(panel.getHeight(), 19.0f);
    EXPECT_EQ(panel.getBackgroundColor(), ofColor(0, 0, 0, 127));

    panel.draw();
    const auto p = paths();
    ASSERT_EQ(p.size(), 2u);
    const ofPath& border = p[0].path;
    ASSERT_EQ(border.getRectangles().size(), 1u);
    EXPECT_TRUE(sameRect(border.getRectangles()[0], ofRectangle(10, 10, 201, 16)));
    EXPECT_FALSE(border.isFilled());
    EXPECT_EQ(border.getStrokeColor(), ofColor(120, 120, 120, 100));
    EXPECT_EQ(border.getStrokeWidth(), 1.0f);

    const ofPath& header = p[1].path;
    ASSERT_EQ(header.getRectangles().size(), 1u);
    EXPECT_TRUE(sameRect(header.getRectangles()[0], ofRectangle(10, 11, 200, 18)));
    EXPECT_TRUE(header.isFilled());
    // The default header colour, but with an alpha of 180 instead of 255.
    EXPECT_EQ(header.getFillColor(), ofColor(64, 64, 64, 180));

    // Nameless: the name mesh is empty, drawn from the font texture in the text colour.
    const auto& calls = rec->calls();
    // Keeps just the font and mesh calls, so that other recorded calls do not disturb the check
    // that the texture is bound around the mesh.
    std::vector<ofRecordedCall::Kind> kinds;
    for (const auto& c : calls)
        if (c.kind == ofRecordedCall::BIND_FONT_TEXTURE || c.kind == ofRecordedCall::MESH ||
            c.kind == ofRecordedCall::UNBIND_FONT_TEXTURE)
            kinds.push_back(c.kind);
    EXPECT_EQ(kinds, (std::vector<ofRecordedCall::Kind>{ofRecordedCall::BIND_FONT_TEXTURE, ofRecordedCall::MESH,
                                                        ofRecordedCall::UNBIND_FONT_TEXTURE}));
    const auto m = meshes();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].mesh.getNumVertices(), 0u);
    EXPECT_EQ(m[0].style.color, ofColor(255, 255, 255, 255));
}

// The name goes 4 px in and 13 px down from the panel's corner: (10, 10) gives (14, 23).
TEST_F(PanelLayoutTest, NamedPanelWritesItsNameInTheHeaderBand) {
    ofxPanel panel;
    panel.setup("Menu", "settings.xml", 10, 10);
    panel.draw();
    const auto m = meshes();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].mesh.getVertices(), ofBitmapFont::textMesh("Menu", 14, 23).getVertices());
}

// Panel size, border and control positions for 0, 1 and 8 entries of 18 px.
TEST_F(PanelLayoutTest, EntriesStackBelowTheHeaderBand) {
    struct Case {
        int entries;
        float height;
        float borderHeight;
    };
    // Each entry adds 19 px, its own 18 and a gap of 1: 19 + 19 * 8 = 171. The border stays 3 px
    // less, 168.
    for (const Case c : {Case{0, 19, 16}, Case{1, 38, 35}, Case{8, 171, 168}}) {
        SCOPED_TRACE(c.entries);
        // The first path read below must be this panel's border, not that of the previous case.
        rec->clearCalls();
        ofxPanel panel;
        panel.setup("", "settings.xml", 10, 10);
        std::array<ofxToggle, 8> toggles;
        for (int k = 0; k < c.entries; ++k) panel.add(toggles[k].setup("t" + std::to_string(k), false, 200, 18));
        EXPECT_EQ(panel.getWidth(), 200.0f);
        EXPECT_EQ(panel.getHeight(), c.height);
        EXPECT_EQ(panel.getNumControls(), static_cast<std::size_t>(c.entries));
        for (int k = 0; k < c.entries; ++k) {
            EXPECT_TRUE(sameRect(toggles[k].getShape(), ofRectangle(10, 10 + 20 + 19.0f * k, 200, 18))) << k;
            EXPECT_EQ(toggles[k].getParent(), &panel);
        }
        panel.draw();
        EXPECT_TRUE(sameRect(paths()[0].path.getRectangles()[0], ofRectangle(10, 10, 201, c.borderHeight)));
    }
}

TEST_F(PanelLayoutTest, SetPositionMovesTheControlsAlongAndRebuildsTheGeometry) {
    ofxPanel panel;
    panel.setup("", "settings.xml", 10, 10);
    ofxToggle a, b;
    panel.add(a.setup("a", false, 200, 18));
    panel.add(b.setup("b", false, 200, 18));
    // Drawn once at the old place, so that the draw after the move would show any geometry kept
    // from before.
    panel.draw();
    panel.setPosition(300, 400);
    EXPECT_TRUE(sameRect(panel.getShape(), ofRectangle(300, 400, 200, 57)));
    EXPECT_TRUE(sameRect(a.getShape(), ofRectangle(300, 420, 200, 18)));
    EXPECT_TRUE(sameRect(b.getShape(), ofRectangle(300, 439, 200, 18)));
    rec->clearCalls();
    panel.draw();
    EXPECT_TRUE(sameRect(paths()[0].path.getRectangles()[0], ofRectangle(300, 400, 201, 54)));
    EXPECT_TRUE(sameRect(paths()[1].path.getRectangles()[0], ofRectangle(300, 401, 200, 18)));
}

// Rows start at y = 20 and 39 and text goes 13 px lower, hence 33 and 52. The toggle's name also
// clears the 18 px taken by its check box, so it starts at x = 22 and the label's text at 4.
TEST_F(PanelLayoutTest, ControlsAreDrawnInOrderAfterTheHeaderBand) {
    ofxPanel panel;
    panel.setup("", "settings.xml", 0, 0);
    ofxLabel label;
    ofxToggle toggle;
    panel.add(label.setup("Graph Type", "", 200, 18));
    panel.add(toggle.setup("Scope", false, 200, 18));
    panel.draw();
    const auto m = meshes();
    ASSERT_EQ(m.size(), 3u);  // the panel's name, then the label, then the toggle
    EXPECT_EQ(m[1].mesh.getVertices(), ofBitmapFont::textMesh("Graph Type: ", 4, 33).getVertices());
    EXPECT_EQ(m[2].mesh.getVertices(), ofBitmapFont::textMesh("Scope", 22, 52).getVertices());
}

// Border and header band in the blend mode in force; the name and the controls alpha-blended; the
// caller's blend mode and colour back in force afterwards.
TEST_F(PanelLayoutTest, RenderRestoresBlendModeAndColour) {
    ofxPanel panel;
    panel.setup("Menu", "settings.xml", 0, 0);
    ofxToggle toggle;
    panel.add(toggle.setup("t", true, 200, 18));
    // The mode and colour differ from what the panel uses for its text, so a missing restore would
    // show.
    ofEnableBlendMode(OF_BLENDMODE_ADD);
    ofSetColor(10, 20, 30);
    rec->clearCalls();
    panel.draw();

    const auto p = paths();
    ASSERT_EQ(p.size(), 4u);  // border, header band, the toggle's background and check box
    EXPECT_EQ(p[0].style.blendingMode, OF_BLENDMODE_ADD);
    EXPECT_EQ(p[1].style.blendingMode, OF_BLENDMODE_ADD);
    EXPECT_EQ(p[2].style.blendingMode, OF_BLENDMODE_ALPHA);
    EXPECT_EQ(p[3].style.blendingMode, OF_BLENDMODE_ALPHA);
    for (const auto& m : meshes()) {
        EXPECT_EQ(m.style.blendingMode, OF_BLENDMODE_ALPHA);
        EXPECT_EQ(m.style.color, ofColor(255, 255, 255, 255));
    }
    EXPECT_EQ(ofGetStyle().blendingMode, OF_BLENDMODE_ADD);
    EXPECT_EQ(ofGetStyle().color, ofColor(10, 20, 30, 255));

    // With alpha blending already in force the panel does not touch the blend mode.
    ofEnableAlphaBlending();
    // Drops the blend mode changes recorded so far, so that the list checked below holds those of
    // this draw alone.
    rec->clearCalls();
    panel.draw();
    EXPECT_TRUE(rec->callsOf(ofRecordedCall::SET_BLEND_MODE).empty());
    EXPECT_EQ(ofGetStyle().color, ofColor(10, 20, 30, 255));
}

// The file name is relative, so the test works from an empty directory of its own, with the
// process id in its name to keep parallel runs apart, and then looks for anything left there.
TEST_F(PanelLayoutTest, SetupTouchesNoFile) {
    const auto dir = std::filesystem::temp_directory_path() / ("vexlo_gui_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    {
        // The panel lives in an inner block so that a write on its destruction would be found too.
        ofxPanel panel;
        panel.setup("", "settings.xml", 10, 10);
        ofxToggle t;
        panel.add(t.setup("t", false, 200, 18));
        panel.draw();
        // Hits the toggle's check box, which spans (11, 31) to (27, 47), so a write on a changed
        // value would be found as well.
        ofNotifyMousePressed(20, 35);
        ofNotifyMouseReleased(20, 35);
        EXPECT_EQ(panel.getFileName(), "settings.xml");
    }
    // An EXPECT, not an ASSERT, so that the clean-up below still runs on failure.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    // Leaves the directory before it is removed, and puts later tests back where they started.
    std::filesystem::current_path(cwd);
    std::filesystem::remove_all(dir);
}

}  // namespace
