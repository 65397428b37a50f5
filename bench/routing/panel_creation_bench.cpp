// Cost of new route keys: one message each to N keys never seen before, routed with one update pass per
// frame, as the viewer drains a burst: in frames of 1,000 messages (every frame's update pass walks all
// panels, so this includes N / 1,000 such walks), and all in one frame. Prints the total time and the
// time per new panel for each N, and the slowest frame. Deleting the panels is timed apart, and so is
// the first allocation of 4 KiB after it, which pays for any merging of free blocks the heap put off;
// deleting is also given in the process's CPU time, which a busy machine disturbs less than the clock.
// The heap has the viewer's settings (applyHeapSettings).
// Usage: panel_creation_bench [N ...]   (default 1000 10000 100000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "HeapSettings.h"
#include "VexloVisualization.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void run(int keys, int messagesPerFrame) {
    std::vector<std::string> addresses;
    addresses.reserve(static_cast<std::size_t>(keys));
    for (int k = 0; k < keys; ++k) addresses.push_back("/key" + std::to_string(k) + "/x");
    std::vector<double> values{0.5};

    auto* vis = new VexloVisualization();
    vis->setup(ofRectangle(0, 0, 1024, 768), 256);
    double slowestFrame = 0;
    const auto start = Clock::now();
    for (int first = 0; first < keys; first += messagesPerFrame) {
        const auto frameStart = Clock::now();
        const int last = std::min(keys, first + messagesPerFrame);
        for (int k = first; k < last; ++k) vis->addData(addresses[static_cast<std::size_t>(k)], values);
        vis->update();
        slowestFrame = std::max(slowestFrame, secondsSince(frameStart));
    }
    const double total = secondsSince(start);
    const unsigned graphs = vis->getNumGraphs();
    const auto deleteStart = Clock::now();
    const double deleteCpuStart = cpuSeconds();
    delete vis;
    const double deleting = secondsSince(deleteStart);
    const double deletingCpu = cpuSeconds() - deleteCpuStart;
    const auto allocationStart = Clock::now();
    void* volatile block = std::malloc(4096);
    std::free(block);
    const double firstAllocation = secondsSince(allocationStart);
    std::printf(
        "%7d new route keys, %7d a frame: %8.3f s in total, %7.2f us per new panel, slowest frame "
        "%8.1f ms, %u sub-graphs; deleting them %6.3f s (CPU %6.3f s), then 4 KiB allocated in %6.3f s\n",
        keys, messagesPerFrame, total, total * 1e6 / keys, slowestFrame * 1e3, graphs, deleting, deletingCpu,
        firstAllocation);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    applyHeapSettings();
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    if (counts.empty()) counts = {1000, 10000, 100000};
    for (int n : counts)
        if (n > 0) run(n, 1000);
    for (int n : counts)
        if (n > 0) run(n, n);
    return 0;
}
