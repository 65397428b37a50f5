// Cost per message of routing: VexloVisualization::addData for one message plus that message's share of
// the frame's update() pass, for 1, 16 and 256 route keys, with and without splitting.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "VexloVisualization.h"

namespace {

constexpr int kMessagesPerFrame = 64;

void BM_RouteAndUpdate(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    const bool split = state.range(1) != 0;
    VexloVisualization vis;
    vis.setup(ofRectangle(0, 0, 1024, 768), 256);
    std::vector<std::string> addresses;
    for (int k = 0; k < keys; ++k) addresses.push_back("/key" + std::to_string(k) + "/xyz");
    std::vector<double> values{0.25, -0.5, 0.75};
    for (auto& a : addresses) vis.addData(a, values);
    if (split) {
        // Splitting is a per-panel menu setting; switch it on the way the menu does, through the panel.
        for (const auto& [key, panel] : vis.getPanels()) panel->setSplitMultipleInput(true);
    }
    vis.update();
    std::size_t next = 0;
    for (auto _ : state) {
        for (int m = 0; m < kMessagesPerFrame; ++m) {
            vis.addData(addresses[next], values);
            next = (next + 1) % addresses.size();
        }
        vis.update();
    }
    state.SetItemsProcessed(state.iterations() * kMessagesPerFrame);
}

BENCHMARK(BM_RouteAndUpdate)->ArgsProduct({{1, 16, 256}, {0, 1}})->ArgNames({"keys", "split"});

}  // namespace

BENCHMARK_MAIN();
