// Text conversion, the frame counter and the request for a drawn frame.
// ofToString and ofRequestDraw are safe on any thread; the frame counter belongs to the main thread.
#pragma once

#include <cstdint>
#include <locale>
#include <sstream>
#include <string>

// The text a default-configured output stream writes in the classic locale, whatever the process locale:
// 6 significant digits, "." as decimal point, no grouping, exponent form from one million on.
template <typename T>
std::string ofToString(const T& value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

std::string ofToString(double value);

// Frames drawn and shown by the runner since start: the first frame is numbered 0. While input is
// handled, the picture on screen is that of frame ofGetFrameNum() - 1. A frame the runner does not draw
// (nothing changed, see ofRequestDraw) is not counted.
std::uint64_t ofGetFrameNum();

// Called by the runner as soon as a frame's picture is shown, before it takes input; and by tests that
// play frames by hand.
void ofAdvanceFrameNum();

// Tells the runner that the picture may have changed, so that it draws: the frame under way when its
// draw has not begun yet, else the next, and one more after it. The OSC receiver calls it for every
// message taken, the window for every input event, resize and expose; an application whose picture
// changes for any other reason calls it too. Any thread; never blocks.
void ofRequestDraw();

// The runner's side: whether a draw was asked for since the last call; clears the request.
bool ofTakeDrawRequest();
