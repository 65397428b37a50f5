// The C heap's settings for the viewer, applied once where the process starts: in main, and in the
// benchmarks that stand for the viewer, so that they measure what it does. Main thread, before any other.
#pragma once

// Turns off glibc's fast bins (mallopt M_MXFAST 0), so that a freed block is merged with its free
// neighbours at once. With fast bins, deleting many panels leaves tens of millions of small free blocks
// that the next allocation of 1 KiB or more merges in one go: a stall of about 0.7 s after 100,000
// panels are deleted. Elsewhere a no-op.
void applyHeapSettings();
