// The application runner: the window, its OpenGL context and the frame loop on the main thread.
#pragma once

#include "ofBaseApp.h"
#include "ofGraphicsConstants.h"

// Asks for a window of this size; it opens when ofRunApp starts.
void ofSetupOpenGL(int width, int height, ofWindowMode mode);

// Owns app from here on: setup() once, then frames until Escape, the close button or SIGINT/SIGTERM;
// then deletes app and shuts the toolkit down. Ignores SIGPIPE for the process from here on.
//
// Every frame runs update(); the window is cleared, draw() called and the buffers swapped only when the
// picture can have changed: the first two frames, and the two frames after every ofRequestDraw (a message
// taken from an OSC receiver, an input event, a resize or an expose of the window; see ofUtils.h). A frame
// not drawn leaves the last picture on screen and is not counted by ofGetFrameNum. What is on screen, and
// what the app does with its data and input, is the same as with a draw in every frame (an app whose
// picture changes with time alone calls ofRequestDraw); an idle app costs little more than its update().
// Input is handled between frames as before: after a frame, the loop waits for the window system's
// events until the next frame's time and handles each as it comes.
// Drawing every frame instead, for comparisons and measurements: VEXLO_DRAW_EVERY_FRAME=1 in the
// environment when ofRunApp starts.
// Returns the status given to ofExit, 0 when the loop ended otherwise (Escape, close button, signal), or
// 1 when no OpenGL window could be opened.
int ofRunApp(ofBaseApp* app);

// Ends the frame loop after the frame under way, and ofRunApp returns status. Main thread, at any time;
// called from setup(), no frame runs.
void ofExit(int status = 0);

// True once the frame loop is to end after the frame under way: Escape, the close button, SIGINT or SIGTERM,
// or ofExit. Looks at the window system's events at most every 50 ms without raising them (their handlers
// still run after the frame), so work inside a frame that may run long, such as a drain under a flood, can
// call it often and stop. Main thread.
bool ofIsExitPending();

// Frame pacing. By default frames follow the display's refresh (60 Hz where it cannot tell), with
// vertical sync asked for. ofSetFrameRate(fps) paces to fps frames a second instead; 0 removes the
// pacing, so frames run as fast as drawing allows (for measurements). Main thread.
void ofSetFrameRate(int fps);
void ofSetVerticalSync(bool sync);

// The window's size in window pixels (not framebuffer pixels).
int ofGetWidth();
int ofGetHeight();
