// The base of every on-screen control: its rectangle, name and colours, the redraw mark, the frame it
// was last drawn in and where that draw lies among the others, its text in the bitmap font and its
// subscription to the core mouse events. Main thread only.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "ofColor.h"
#include "ofEvents.h"
#include "ofMesh.h"
#include "ofParameter.h"
#include "ofPath.h"
#include "ofRectangle.h"

class ofxBaseGui {
public:
    ofxBaseGui();
    virtual ~ofxBaseGui();
    // A control is known to its group and to the event lists by address, so it is never copied.
    ofxBaseGui(const ofxBaseGui&) = delete;
    ofxBaseGui& operator=(const ofxBaseGui&) = delete;

    // Class-wide defaults, copied into each control when it is constructed.
    static ofColor headerBackgroundColor;  // (64, 64, 64, 255)
    static ofColor backgroundColor;        // (0, 0, 0, 255)
    static ofColor borderColor;            // (120, 120, 120, 100)
    static ofColor textColor;              // (255, 255, 255, 255)
    static ofColor fillColor;              // (128, 128, 128, 255)
    static int defaultWidth;               // 200 px
    static int defaultHeight;              // 18 px
    static int textPadding;                // 4 px between a control's edge and its text
    // px from the middle of a band down to the baseline that centres the bitmap font's text in it
    static constexpr float textBaselineOffset = 4.0f;

    // Rebuilds the geometry if the redraw mark is set, records this frame as drawn (and the draw as lying
    // over every earlier one), then renders.
    void draw();

    std::string getName() const { return name_; }
    void setName(const std::string& name);

    float getWidth() const { return rect_.width; }
    float getHeight() const { return rect_.height; }
    ofVec3f getPosition() const { return rect_.getPosition(); }
    ofRectangle getShape() const { return rect_; }
    virtual void setPosition(float x, float y);
    void setSize(float width, float height);

    void setHeaderBackgroundColor(const ofColor& color);
    void setBackgroundColor(const ofColor& color);
    void setBorderColor(const ofColor& color);
    void setTextColor(const ofColor& color);
    void setFillColor(const ofColor& color);
    ofColor getHeaderBackgroundColor() const { return headerBackgroundColor_; }
    ofColor getBackgroundColor() const { return backgroundColor_; }
    ofColor getBorderColor() const { return borderColor_; }
    ofColor getTextColor() const { return textColor_; }
    ofColor getFillColor() const { return fillColor_; }

    // Subscribes to the seven core mouse events at priority 0, at most once.
    void registerMouseEvents();
    // Subscribes a control outside any group; a control in a group gets the mouse through the group.
    void registerMouseEventsIfTopLevel();
    void unregisterMouseEvents();
    bool isRegisteredForMouseEvents() const { return registered_; }

    void setParent(ofxBaseGui* parent) { parent_ = parent; }
    ofxBaseGui* getParent() const { return parent_; }

    // Marks the control stale: the next draw rebuilds its geometry. The one way a control is marked.
    void setNeedsRedraw();
    // True in the frame of the last draw and in the frame after it, the one whose input that picture
    // answers; never before the first draw.
    bool isGuiDrawing() const;
    // True when a control drawn outside any group, after this one (after its group, for a control in a
    // group), holds the point: there the picture shows that control, not this one.
    bool isCoveredAt(float x, float y) const;
    // True when the picture shows this control at the point: drawn, the point inside its rectangle, and
    // not covered there.
    bool isShownAt(float x, float y) const;

    // Mouse handlers; true uses the event up. A single control answers a press or a drag with
    // setValueIfDrawn, uses up the release of a press it took, and ignores moves and scrolls; groups override.
    virtual bool mousePressed(ofMouseEventArgs& args);
    virtual bool mouseDragged(ofMouseEventArgs& args);
    virtual bool mouseReleased(ofMouseEventArgs& args);
    virtual bool mouseMoved(ofMouseEventArgs&) { return false; }
    virtual bool mouseScrolled(ofMouseEventArgs&) { return false; }
    virtual bool mouseEntered(ofMouseEventArgs&) { return false; }
    virtual bool mouseExited(ofMouseEventArgs&) { return false; }

    // Called when a child's size changed, so that a group can lay its children out again.
    virtual void sizeChangedCB();

    // The text's mesh in the bitmap font, its baseline starting at (x, y).
    static ofMesh getTextMesh(const std::string& text, float x, float y);
    // The width the bitmap font gives the text, in pixels.
    static float getTextWidth(const std::string& text);
    static void bindFontTexture();
    static void unbindFontTexture();

protected:
    virtual void generateDraw() = 0;
    virtual void render() = 0;
    // The control's own answer to a press (press true) or drag at (x, y) while it is drawn; true uses it up.
    virtual bool setValue(float x, float y, bool press) = 0;
    // setValue for a control drawn in this frame or the one before; one not drawn lets go of any press
    // it held and takes nothing.
    bool setValueIfDrawn(float x, float y, bool press);
    // Lets go of the press this control took, and of whatever the press started.
    virtual void endPress() { active_ = false; }

    // The baseline that centres a line of the bitmap font in the band from top, height px high.
    static float textBaseline(float top, float height) { return top + height * 0.5f + textBaselineOffset; }
    // Makes the path one rectangle filled in the colour, as backgrounds, header bands and bars are.
    static void setFilledRectangle(ofPath& path, const ofColor& color, const ofRectangle& rect);
    // Marks the control stale at every change of the value it shows, however the change is made (its own
    // input, an assignment, a copy of the parameter): the control's constructor calls it, and its
    // destructor stopRedrawOnChange. The listener runs first of all, so that none that ends the change
    // event hides the change from the control.
    template <typename T>
    void redrawOnChange(ofParameter<T>& value) {
        value.addListener(this, &ofxBaseGui::valueChanged<T>, std::numeric_limits<int>::min());
    }
    template <typename T>
    void stopRedrawOnChange(ofParameter<T>& value) {
        value.removeListener(this, &ofxBaseGui::valueChanged<T>);
    }

    // Draws a text mesh in the text colour from the font texture, leaving the colour as it was.
    void drawText(const ofMesh& text) const;

    ofRectangle rect_;  // window pixels; 0 by 0 at (0, 0) until set up
    std::string name_;
    ofColor headerBackgroundColor_;
    ofColor backgroundColor_;
    ofColor borderColor_;
    ofColor textColor_;
    ofColor fillColor_;
    ofxBaseGui* parent_ = nullptr;  // the group this control was added to; not owned
    bool active_ = false;           // a press that this control took is under way

private:
    // Sets one of the control's colours and marks it stale.
    void setColor(ofColor& field, const ofColor& color);
    template <typename T>
    void valueChanged(T&) {
        setNeedsRedraw();
    }

    bool needsRedraw_ = true;
    std::uint64_t lastDrawnFrame_ = 0;  // ofGetFrameNum() at the last draw
    std::uint64_t drawOrder_ = 0;       // the last draw's place among all draws, from 1; 0: never drawn
    bool listedAsDrawn_ = false;        // in the list of controls drawn outside any group
    bool registered_ = false;
};
