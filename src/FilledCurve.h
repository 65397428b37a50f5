// The filled curve of the line-type graphs (LineGraph, LineGraphHistory, ScopeWithHistory): one polygon
// from the baseline through the centre of every value's slot and back to the baseline, filled in the graph
// colour, then the zero line on the symmetric scale. Written once over the container type. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ValueScale.h"

namespace filledCurveDetail {
// The nodes of a history's list are made together (HistoryGraph::addData) and then reused in place, so
// they usually lie at even steps in memory, upward or downward by how the history was filled: the walk
// asks for the memory kAheadNodes steps on along the step it just took, before it gets there. A hint,
// which never faults. Measured (bench/renderer frame_build_bench, 256 rows, nodes upward and downward):
// without it the walk waits for memory, and the draw takes a quarter longer.
constexpr std::uintptr_t kAheadNodes = 64;
inline void prefetchAhead(const double* at, const double* before) {
#if defined(__GNUC__) || defined(__clang__)
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(at), b = reinterpret_cast<std::uintptr_t>(before);
    __builtin_prefetch(reinterpret_cast<const void*>(a + (a - b) * kAheadNodes));
#else
    (void)at;
    (void)before;
#endif
}
}  // namespace filledCurveDetail

template <class T>
void drawFilledCurve(const DataContainer<T>& data, const ofRectangle& rect, const ofColor_<unsigned char>& color) {
    const ValueScale scale(data, rect);
    const auto& values = data.samples;
    if (!values.empty()) {
        const uint32_t n = static_cast<uint32_t>(values.size());
        const float y0 = static_cast<float>(scale.baselineY());
        ofBeginShape();
        ofFill();
        ofVertex(rect.x, y0);
        ofVertex(rect.x, static_cast<float>(scale.y(values.front())));
        // The slot is divided in single precision, then used in double precision.
        const double slot = rect.width / static_cast<float>(n);
        // Held in locals, as the stores of the vertices could otherwise change them for all the compiler
        // knows; the sums are the same.
        const double left = rect.x, half = slot * 0.5;
        const ofColor_<unsigned char> c = color;
        // One walk, whether vector or list, and the same calls and values as one value at a time. The values
        // are mapped a block at a time (ValueScale::ysAsFloat, several at once), and the walk gathers the
        // next block while this block's vertices are made, so that the walk's loads and the vertices'
        // stores overlap rather than wait for each other.
        constexpr std::size_t kBlock = 256;
        double blocks[2][kBlock];
        float ys[kBlock];
        auto it = values.begin();
        const auto end = values.end();
        const double* before = &*it;  // the value read last
        std::size_t m = 0;
        for (; m < kBlock && it != end; ++it) {
            filledCurveDetail::prefetchAhead(&*it, before);
            before = &*it;
            blocks[0][m++] = *it;
        }
        uint32_t i = 0;
        for (int b = 0; m > 0; b ^= 1) {
            scale.ysAsFloat(blocks[b], ys, m);
            double* next = blocks[b ^ 1];
            std::size_t gathered = 0;
            for (std::size_t k = 0; k < m; ++k, ++i) {
                if (it != end) {
                    filledCurveDetail::prefetchAhead(&*it, before);
                    before = &*it;
                    next[gathered++] = *it;
                    ++it;
                }
                ofSetColor(c);
                ofVertex(static_cast<float>(i * slot + left + half), ys[k]);
            }
            m = gathered;
        }
        const float right = rect.x + rect.width;
        ofVertex(right, static_cast<float>(scale.y(values.back())));
        ofVertex(right, y0);
        ofEndShape(false);
    }
    if (scale.symmetric()) drawZeroLine(rect, scale);
}
