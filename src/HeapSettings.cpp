// The C heap's settings for the viewer. Main thread, before any other.
#include "HeapSettings.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Measured with bench/routing/panel_creation_bench 100000 (4 rounds, medians, noisy shared machine):
// creating 100,000 panels in one frame, fast bins on 2.4 s, off 1.7 to 2.0 s; deleting them 1.3 s and
// then 0.7 s in the first larger allocation, against 1.4 to 1.6 s and nothing. The frame of
// bench/app/viewer_frame_bench --panels 16 --subgraphs 4 --history 4096 --rate 10000: no difference
// (update 0.1 ms, draw 5.9 ms, either way).
void applyHeapSettings() {
#if defined(__GLIBC__)
    mallopt(M_MXFAST, 0);
#endif
}
