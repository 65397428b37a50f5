// The base of every on-screen control. Main thread only.
#include "ofxBaseGui.h"

#include <unordered_set>

#include "ofBitmapFont.h"
#include "ofGraphics.h"
#include "ofUtils.h"

ofColor ofxBaseGui::headerBackgroundColor(64, 64, 64, 255);
ofColor ofxBaseGui::backgroundColor(0, 0, 0, 255);
ofColor ofxBaseGui::borderColor(120, 120, 120, 100);
ofColor ofxBaseGui::textColor(255, 255, 255, 255);
ofColor ofxBaseGui::fillColor(128, 128, 128, 255);
int ofxBaseGui::defaultWidth = 200;
int ofxBaseGui::defaultHeight = 18;
int ofxBaseGui::textPadding = 4;

namespace {
// What the picture is made of: the controls drawn outside any group (a group's controls lie inside it),
// and the count of all draws, which orders them: a later draw lies over an earlier one. Process-wide,
// like the core events through which the controls get the mouse.
struct DrawnControls {
    std::unordered_set<const ofxBaseGui*> topLevel;
    std::uint64_t draws = 0;
    // Bumped by every draw, every change of a control's place, size or look, and every control listed or
    // dropped: the topmost control found for a point holds while it is unchanged.
    std::uint64_t changes = 0;
    // The last point asked about and the top-level control drawn last that holds it (or none), so that
    // the controls of one mouse event share one walk over the list instead of each walking it.
    float lastX = 0, lastY = 0;
    std::uint64_t lastChanges = ~std::uint64_t{0};
    const ofxBaseGui* lastTopmost = nullptr;
};

DrawnControls& drawnControls() {
    static DrawnControls drawn;
    return drawn;
}

// The core mouse events and the handler each one calls.
struct MouseHook {
    ofEvent<ofMouseEventArgs> ofCoreEvents::*event;
    bool (ofxBaseGui::*handler)(ofMouseEventArgs&);
};
const MouseHook kMouseHooks[] = {
    {&ofCoreEvents::mousePressed, &ofxBaseGui::mousePressed},
    {&ofCoreEvents::mouseDragged, &ofxBaseGui::mouseDragged},
    {&ofCoreEvents::mouseReleased, &ofxBaseGui::mouseReleased},
    {&ofCoreEvents::mouseMoved, &ofxBaseGui::mouseMoved},
    {&ofCoreEvents::mouseScrolled, &ofxBaseGui::mouseScrolled},
    {&ofCoreEvents::mouseEntered, &ofxBaseGui::mouseEntered},
    {&ofCoreEvents::mouseExited, &ofxBaseGui::mouseExited},
};
}  // namespace

ofxBaseGui::ofxBaseGui()
    : headerBackgroundColor_(headerBackgroundColor),
      backgroundColor_(backgroundColor),
      borderColor_(borderColor),
      textColor_(textColor),
      fillColor_(fillColor) {}

ofxBaseGui::~ofxBaseGui() {
    unregisterMouseEvents();
    if (listedAsDrawn_) {
        DrawnControls& drawn = drawnControls();
        drawn.topLevel.erase(this);
        ++drawn.changes;
    }
}

void ofxBaseGui::draw() {
    if (needsRedraw_) {
        generateDraw();
        needsRedraw_ = false;
    }
    DrawnControls& drawn = drawnControls();
    lastDrawnFrame_ = ofGetFrameNum();
    drawOrder_ = ++drawn.draws;
    ++drawn.changes;
    if (!parent_ && !listedAsDrawn_) {
        drawn.topLevel.insert(this);
        listedAsDrawn_ = true;
    }
    render();
}

bool ofxBaseGui::mousePressed(ofMouseEventArgs& args) { return setValueIfDrawn(args.x, args.y, true); }

// A drag reaches no control below this one while this one holds the press.
bool ofxBaseGui::mouseDragged(ofMouseEventArgs& args) { return setValueIfDrawn(args.x, args.y, false); }

bool ofxBaseGui::mouseReleased(ofMouseEventArgs&) {
    const bool took = active_;
    endPress();
    return took;
}

bool ofxBaseGui::setValueIfDrawn(float x, float y, bool press) {
    if (!isGuiDrawing()) {
        endPress();
        return false;
    }
    return setValue(x, y, press);
}

void ofxBaseGui::setName(const std::string& name) {
    name_ = name;
    setNeedsRedraw();
}

// Owners place their panels anew before every draw; an unchanged place keeps the cached geometry.
void ofxBaseGui::setPosition(float x, float y) {
    if (x == rect_.x && y == rect_.y) return;
    rect_.setPosition(x, y);
    setNeedsRedraw();
}

void ofxBaseGui::setSize(float width, float height) {
    rect_.setSize(width, height);
    setNeedsRedraw();
    if (parent_) parent_->sizeChangedCB();
}

void ofxBaseGui::setColor(ofColor& field, const ofColor& color) {
    field = color;
    setNeedsRedraw();
}
void ofxBaseGui::setHeaderBackgroundColor(const ofColor& color) { setColor(headerBackgroundColor_, color); }
void ofxBaseGui::setBackgroundColor(const ofColor& color) { setColor(backgroundColor_, color); }
void ofxBaseGui::setBorderColor(const ofColor& color) { setColor(borderColor_, color); }
void ofxBaseGui::setTextColor(const ofColor& color) { setColor(textColor_, color); }
void ofxBaseGui::setFillColor(const ofColor& color) { setColor(fillColor_, color); }

void ofxBaseGui::registerMouseEvents() {
    if (registered_) return;
    registered_ = true;
    ofCoreEvents& e = ofEvents();
    for (const MouseHook& h : kMouseHooks) ofAddListener(e.*h.event, this, h.handler, OF_EVENT_ORDER_BEFORE_APP);
}

void ofxBaseGui::registerMouseEventsIfTopLevel() {
    if (!parent_) registerMouseEvents();
}

void ofxBaseGui::unregisterMouseEvents() {
    if (!registered_) return;
    registered_ = false;
    ofCoreEvents& e = ofEvents();
    for (const MouseHook& h : kMouseHooks) ofRemoveListener(e.*h.event, this, h.handler, OF_EVENT_ORDER_BEFORE_APP);
}

bool ofxBaseGui::isGuiDrawing() const { return drawOrder_ != 0 && ofGetFrameNum() - lastDrawnFrame_ < 2; }

void ofxBaseGui::setNeedsRedraw() {
    needsRedraw_ = true;
    ++drawnControls().changes;
}

// Covered when the top-level control drawn last among those holding the point was drawn after this
// one's top-level control.
bool ofxBaseGui::isCoveredAt(float x, float y) const {
    const ofxBaseGui* root = this;
    while (root->parent_) root = root->parent_;
    DrawnControls& drawn = drawnControls();
    if (drawn.lastChanges != drawn.changes || drawn.lastX != x || drawn.lastY != y) {
        const ofxBaseGui* topmost = nullptr;
        for (const ofxBaseGui* other : drawn.topLevel)
            if (!other->parent_ && other->rect_.inside(x, y) && (!topmost || other->drawOrder_ > topmost->drawOrder_))
                topmost = other;
        drawn.lastX = x;
        drawn.lastY = y;
        drawn.lastChanges = drawn.changes;
        drawn.lastTopmost = topmost;
    }
    return drawn.lastTopmost && drawn.lastTopmost->drawOrder_ > root->drawOrder_;
}

bool ofxBaseGui::isShownAt(float x, float y) const {
    return isGuiDrawing() && rect_.inside(x, y) && !isCoveredAt(x, y);
}

void ofxBaseGui::sizeChangedCB() {
    if (parent_) parent_->sizeChangedCB();
}

ofMesh ofxBaseGui::getTextMesh(const std::string& text, float x, float y) { return ofBitmapFont::textMesh(text, x, y); }

float ofxBaseGui::getTextWidth(const std::string& text) {
    int drawn = 0;
    for (unsigned char c : text)
        if (ofBitmapFont::isDrawn(c)) ++drawn;
    return static_cast<float>(drawn * ofBitmapFont::kAdvance);
}

void ofxBaseGui::bindFontTexture() { ofGetCurrentRenderer()->bindBitmapFontTexture(); }
void ofxBaseGui::unbindFontTexture() { ofGetCurrentRenderer()->unbindBitmapFontTexture(); }

void ofxBaseGui::setFilledRectangle(ofPath& path, const ofColor& color, const ofRectangle& rect) {
    path.clear();
    path.setFilled(true);
    path.setFillColor(color);
    path.rectangle(rect);
}

void ofxBaseGui::drawText(const ofMesh& text) const {
    const ofColor previous = ofGetStyle().color;
    ofSetColor(textColor_);
    bindFontTexture();
    text.draw();
    unbindFontTexture();
    ofSetColor(previous);
}
