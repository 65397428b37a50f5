// The core events that the runner raises between frames: mouse, keys and window size.
// Controls listen at OF_EVENT_ORDER_BEFORE_APP (0), the application's handlers at OF_EVENT_ORDER_APP (100).
#pragma once

#include "ofEvent.h"
#include "ofVec2f.h"

enum ofMouseButton { OF_MOUSE_BUTTON_LEFT = 0, OF_MOUSE_BUTTON_RIGHT = 1, OF_MOUSE_BUTTON_MIDDLE = 2 };

// Key codes above the character range, as the toolkit numbers them.
enum ofKey {
    OF_KEY_RETURN = 13,
    OF_KEY_ESC = 27,
    OF_KEY_BACKSPACE = 8,
    OF_KEY_DEL = 127,
    OF_KEY_TAB = 9,
    OF_KEY_LEFT = 0xe000 + 356,
    OF_KEY_UP = 0xe000 + 357,
    OF_KEY_RIGHT = 0xe000 + 358,
    OF_KEY_DOWN = 0xe000 + 359,
};

// Mouse position in window pixels (origin top left), with the button and scroll amounts.
class ofMouseEventArgs : public ofVec2f {
public:
    enum Type { Pressed, Moved, Released, Dragged, Scrolled, Entered, Exited };

    ofMouseEventArgs() = default;
    ofMouseEventArgs(Type t, float x_, float y_, int b = OF_MOUSE_BUTTON_LEFT) : ofVec2f(x_, y_), type(t), button(b) {}

    Type type = Moved;
    int button = OF_MOUSE_BUTTON_LEFT;
    float scrollX = 0.0f;
    float scrollY = 0.0f;
};

class ofKeyEventArgs {
public:
    enum Type { Pressed, Released };
    Type type = Pressed;
    int key = 0;  // the character code, or an ofKey code for special keys
};

class ofResizeEventArgs {
public:
    int width = 0;
    int height = 0;
};

class ofCoreEvents {
public:
    ofEvent<ofMouseEventArgs> mousePressed;
    ofEvent<ofMouseEventArgs> mouseDragged;
    ofEvent<ofMouseEventArgs> mouseReleased;
    ofEvent<ofMouseEventArgs> mouseMoved;
    ofEvent<ofMouseEventArgs> mouseScrolled;
    ofEvent<ofMouseEventArgs> mouseEntered;
    ofEvent<ofMouseEventArgs> mouseExited;
    ofEvent<ofKeyEventArgs> keyPressed;
    ofEvent<ofKeyEventArgs> keyReleased;
    ofEvent<ofResizeEventArgs> windowResized;
};

// The one set of core events of the process.
ofCoreEvents& ofEvents();

// Raise a core event as the runner does; tests use them to play input. Each returns true when a
// listener used the event up.
bool ofNotifyMousePressed(float x, float y, int button = OF_MOUSE_BUTTON_LEFT);
bool ofNotifyMouseDragged(float x, float y, int button = OF_MOUSE_BUTTON_LEFT);
bool ofNotifyMouseReleased(float x, float y, int button = OF_MOUSE_BUTTON_LEFT);
bool ofNotifyMouseMoved(float x, float y);
bool ofNotifyMouseScrolled(float x, float y, float scrollX, float scrollY);
bool ofNotifyMouseEntered(float x, float y);
bool ofNotifyMouseExited(float x, float y);
bool ofNotifyKeyPressed(int key);
bool ofNotifyKeyReleased(int key);
bool ofNotifyWindowResized(int width, int height);
