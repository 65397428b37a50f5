#include "ofUtils.h"

#include <atomic>

std::string ofToString(double value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

namespace {
// The frame counter is toolkit state by definition of ofGetFrameNum.
std::atomic<std::uint64_t>& frameCounter() {
    static std::atomic<std::uint64_t> counter{0};
    return counter;
}
}  // namespace

std::uint64_t ofGetFrameNum() { return frameCounter().load(std::memory_order_relaxed); }

void ofAdvanceFrameNum() { frameCounter().fetch_add(1, std::memory_order_relaxed); }
