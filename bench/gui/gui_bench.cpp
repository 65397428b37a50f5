// The CPU cost of drawing a graph panel's menu each frame: eight controls in a control panel, placed
// before every draw, as the graph panel does: at a new place each frame (all geometry rebuilt), and at
// the same place (the cached geometry reused).
// The renderer is the base one, which draws nothing, so only the controls' own work is measured.
#include <benchmark/benchmark.h>

#include <array>

#include "ofxGui.h"

namespace {

struct Menu {
    Menu() {
        panel.setup("", "settings.xml", 10, 10);
        panel.add(typeLabel.setup("Graph Type", "", 200, 18));
        const char* names[] = {"Bar Chart", "Line Graph", "Line Graph History", "Scope"};
        for (int i = 0; i < 4; ++i) panel.add(types[i].setup(names[i], i == 2, 200, 18));
        panel.add(prefsLabel.setup("Preferences", "", 200, 18));
        panel.add(split.setup("Split Multiple Input", false, 200, 18));
        panel.add(history.setup("History Size", 256, 4, 4096, 200, 18));
    }
    ofxPanel panel;
    ofxLabel typeLabel, prefsLabel;
    std::array<ofxToggle, 4> types;
    ofxToggle split;
    ofxSlider<int> history;
};

void BM_MenuPlacedAndDrawn(benchmark::State& state) {
    Menu menu;
    float y = 0;
    for (auto _ : state) {
        menu.panel.setPosition(200, y);
        menu.panel.draw();
        y = y > 500 ? 0 : y + 1;
    }
}
BENCHMARK(BM_MenuPlacedAndDrawn);

void BM_MenuPlacedInPlaceAndDrawn(benchmark::State& state) {
    Menu menu;
    for (auto _ : state) {
        menu.panel.setPosition(200, 100);
        menu.panel.draw();
    }
}
BENCHMARK(BM_MenuPlacedInPlaceAndDrawn);

}  // namespace
