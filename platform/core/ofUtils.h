// Text conversion and the frame counter.
// ofToString is safe on any thread; the frame counter belongs to the main thread.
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

// Frames completed by the runner since start: the first frame is numbered 0. While input is handled,
// the picture on screen is that of frame ofGetFrameNum() - 1.
std::uint64_t ofGetFrameNum();

// Called by the runner as soon as a frame's picture is shown, before it takes input; and by tests that
// play frames by hand.
void ofAdvanceFrameNum();
