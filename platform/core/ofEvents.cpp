// The core events and the calls that raise them: mouse, keys and window size. Main thread (the runner).
#include "ofEvents.h"

// Built on the first call, so a listener may subscribe during static initialisation, whatever the
// order of the source files.
ofCoreEvents& ofEvents() {
    static ofCoreEvents events;
    return events;
}

namespace {
// One args object on the stack serves all listeners in turn: a change made by one is seen by the
// next, and no listener may keep its address after returning.
bool notifyMouse(ofEvent<ofMouseEventArgs>& event, ofMouseEventArgs::Type type, float x, float y, int button) {
    ofMouseEventArgs args(type, x, y, button);
    return event.notify(args);
}

bool notifyKey(ofEvent<ofKeyEventArgs>& event, ofKeyEventArgs::Type type, int key) {
    ofKeyEventArgs args;
    args.type = type;
    args.key = key;
    return event.notify(args);
}
}  // namespace

// A control at priority 0 that returns true ends the press there: handlers at 100 are not called,
// and the caller gets true.
bool ofNotifyMousePressed(float x, float y, int button) {
    return notifyMouse(ofEvents().mousePressed, ofMouseEventArgs::Pressed, x, y, button);
}
bool ofNotifyMouseDragged(float x, float y, int button) {
    return notifyMouse(ofEvents().mouseDragged, ofMouseEventArgs::Dragged, x, y, button);
}
bool ofNotifyMouseReleased(float x, float y, int button) {
    return notifyMouse(ofEvents().mouseReleased, ofMouseEventArgs::Released, x, y, button);
}
// A move carries no button of its own; args.button reads as left (0), so listeners cannot take it
// as a held button.
bool ofNotifyMouseMoved(float x, float y) {
    return notifyMouse(ofEvents().mouseMoved, ofMouseEventArgs::Moved, x, y, OF_MOUSE_BUTTON_LEFT);
}
// Fills the args itself because notifyMouse takes no scroll amounts; button keeps its left
// default.
bool ofNotifyMouseScrolled(float x, float y, float scrollX, float scrollY) {
    ofMouseEventArgs args(ofMouseEventArgs::Scrolled, x, y);
    args.scrollX = scrollX;
    args.scrollY = scrollY;
    return ofEvents().mouseScrolled.notify(args);
}
bool ofNotifyMouseEntered(float x, float y) {
    return notifyMouse(ofEvents().mouseEntered, ofMouseEventArgs::Entered, x, y, OF_MOUSE_BUTTON_LEFT);
}
bool ofNotifyMouseExited(float x, float y) {
    return notifyMouse(ofEvents().mouseExited, ofMouseEventArgs::Exited, x, y, OF_MOUSE_BUTTON_LEFT);
}
bool ofNotifyKeyPressed(int key) { return notifyKey(ofEvents().keyPressed, ofKeyEventArgs::Pressed, key); }
bool ofNotifyKeyReleased(int key) { return notifyKey(ofEvents().keyReleased, ofKeyEventArgs::Released, key); }
bool ofNotifyWindowResized(int width, int height) {
    ofResizeEventArgs args;
    args.width = width;
    args.height = height;
    return ofEvents().windowResized.notify(args);
}
