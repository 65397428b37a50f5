// ofToString as a default stream writes it, and the frame counter that the runner advances. The counter may be
// read from any thread; the rest has no state.
#include "ofUtils.h"

#include <atomic>
#include <charconv>

// A default stream writes a double as printf's "%.6g" in the classic locale, which std::to_chars writes
// without a stream or a locale: the rows' labels make two of these calls per row and frame.
std::string ofToString(double value) {
    char text[32];  // "-1.23457e+308" and the like fit many times over
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, r.ptr);
}

namespace {
// The frame counter is toolkit state by definition of ofGetFrameNum.
std::atomic<std::uint64_t>& frameCounter() {
    static std::atomic<std::uint64_t> counter{0};
    return counter;
}

// Set by ofRequestDraw from any thread, cleared by the runner; toolkit state like the counter.
std::atomic<bool>& drawRequested() {
    static std::atomic<bool> requested{false};
    return requested;
}
}  // namespace

std::uint64_t ofGetFrameNum() { return frameCounter().load(std::memory_order_relaxed); }

void ofAdvanceFrameNum() { frameCounter().fetch_add(1, std::memory_order_relaxed); }

void ofRequestDraw() {
    std::atomic<bool>& requested = drawRequested();
    // Called once per message under a flood: a plain load first keeps the cache line shared.
    if (!requested.load(std::memory_order_relaxed)) requested.store(true, std::memory_order_release);
}

bool ofTakeDrawRequest() {
    std::atomic<bool>& requested = drawRequested();
    return requested.load(std::memory_order_relaxed) && requested.exchange(false, std::memory_order_acq_rel);
}
