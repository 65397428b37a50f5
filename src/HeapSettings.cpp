// The C heap's settings for the viewer. Main thread, before any other.
#include "HeapSettings.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Measured on a shared, noisy machine, the same build with fast bins on and off, alternating, medians of
// 3 runs: panel_creation_bench 1000 10000 100000, the last line (100,000 panels in one frame after the
// earlier runs freed theirs): 21.5 against 17.2 us a panel; deleting them 1.23 against 1.36 s, but with
// fast bins on the first 4 KiB allocation after that took another 0.65 to 0.77 s, off none.
// viewer_frame_bench --panels 16 --subgraphs 4 --history 4096 --rate 10000: update 0.11 against 0.12 ms,
// draw 5.98 against 5.89 ms a frame, 60 frames a second paced either way.
void applyHeapSettings() {
#if defined(__GLIBC__)
    mallopt(M_MXFAST, 0);
#endif
}
