// Routing by route key, the stacking of the panels and the update pass, and drawing graphs, menus and the
// waiting notice. Main thread only.
#include "VexloVisualization.h"

#include <unordered_map>

#include "Graph.h"

VexloVisualization::~VexloVisualization() { deletePanels(); }

void VexloVisualization::setup(ofRectangle rect, unsigned int historySize) {
    area = rect;
    defaultHistorySize = historySize;
}

std::string VexloVisualization::getRoute(std::string& address) {
    // The first character is never a separator, so "/" and "//x" both give "/".
    const std::size_t slash = address.find('/', 1);
    return slash == std::string::npos ? address : address.substr(0, slash);
}

void VexloVisualization::addData(std::string& address, std::vector<double>& values) {
    // An empty address has no route key: it gets no panel and its message is dropped here.
    if (address.empty()) return;

    const std::string key = getRoute(address);
    auto it = panels.find(key);
    if (it == panels.end()) {
        auto* panel = new VexloVisualizer();
        it = panels.emplace(key, panel).first;
        panel->setup(key, VexloVisualizer::LINE_GRAPH_HISTORY, defaultHistorySize, Graph::STACKED_ROWS, false,
                     ofRectangle(0, 0, 100, 100));
        // The layout at a new panel: the new panel (count 0, so height 0) takes its place at once, from its
        // neighbours; the rest of the re-stacking waits for the update pass (see layoutPending). With no
        // recorded total every panel is parked at the top already.
        if (numGraphs == 0) {
            panel->setRect(ofRectangle(area.x, area.y, area.width, 0));
        } else {
            float y = area.y;
            if (std::next(it) != panels.end()) {
                y = std::next(it)->second->getSharedState().area.y;
            } else if (it != panels.begin()) {
                const ofRectangle& above = std::prev(it)->second->getSharedState().area;
                y = static_cast<float>(static_cast<double>(above.y) + above.height);
            }
            panel->setRect(ofRectangle(area.x, y, area.width, 0));
            layoutPending = true;
            countsAtNewPanel.clear();
        }
    }
    VexloVisualizer* panel = it->second;
    if (!layoutPending) {
        panel->addData(address, values);
        return;
    }
    const unsigned int before = panel->getNumGraphs();
    panel->addData(address, values);
    if (panel->getNumGraphs() != before) countsAtNewPanel.emplace_back(panel, before);
}

void VexloVisualization::updateRep() { stack(nullptr); }

void VexloVisualization::stack(const std::vector<std::pair<const VexloVisualizer*, unsigned int>>* counts) {
    layoutPending = false;
    std::unordered_map<const VexloVisualizer*, unsigned int> earlier;
    if (counts)
        for (const auto& [panel, n] : *counts) earlier.emplace(panel, n);  // keeps the first entry
    countsAtNewPanel.clear();
    if (panels.empty()) return;
    if (numGraphs == 0) {
        // No finite unit height yet: park every panel with height 0 at the area's top until the next
        // completed update pass records a total and stacks them properly.
        for (auto& [key, panel] : panels) panel->setRect(ofRectangle(area.x, area.y, area.width, 0));
        return;
    }
    const double unit = area.height / static_cast<float>(numGraphs);
    double y = area.y;
    for (auto& [key, panel] : panels) {
        const auto e = earlier.find(panel);
        const double h = (e != earlier.end() ? e->second : panel->getNumGraphs()) * unit;
        panel->setRect(ofRectangle(area.x, static_cast<float>(y), area.width, static_cast<float>(h)));
        y = y + h;
    }
}

void VexloVisualization::update() {
    unsigned int sum = 0;
    bool completed = true;
    for (auto& [key, panel] : panels) {
        panel->update();
        const unsigned int n = panel->getNumGraphs();
        sum += n;
        // A panel without sub-graphs ends the pass; the total and the layout stay as they are.
        if (n == 0) {
            completed = false;
            break;
        }
    }
    if (completed && sum != numGraphs) {
        numGraphs = sum;
        updateRep();
        return;
    }
    // Otherwise the layout is the one that the last new panel of the drain called for, as it stood then.
    // (Stacking after the panels' update() rather than before changes nothing: they do not read their
    // rectangles, and the stacking above replaces it.)
    if (layoutPending) {
        const auto counts = std::move(countsAtNewPanel);
        stack(&counts);
    }
}

void VexloVisualization::draw() {
    // Tens of thousands of panels take seconds to draw; once the program is to end, the rest of a frame
    // that will not be shown is left out, so that Escape and the signals are answered at once.
    std::size_t drawn = 0;
    for (auto& [key, panel] : panels) {
        if (++drawn % 1024 == 0 && ofIsExitPending()) return;
        panel->draw();
    }
    if (!guiHidden)
        for (auto& [key, panel] : panels) {
            if (++drawn % 1024 == 0 && ofIsExitPending()) return;
            panel->drawMenu(area);
        }
    if (numGraphs == 0) {
        drawTextLabel("Waiting for OSC messages on port 8338", ofVec2f(area.x + area.width * 0.5f, area.y),
                      ofColor(24, 219, 92, 255), ofColor(255, 157, 117, 255), CENTER, false);
    }
}

// The total goes with the panels: panels that come back to the same total must still be stacked again.
void VexloVisualization::reset() {
    deletePanels();
    numGraphs = 0;
}

void VexloVisualization::setSize(ofVec2f size) {
    area.width = size.x;
    area.height = size.y;
    updateRep();
}

void VexloVisualization::setGuiHidden(bool hidden) { guiHidden = hidden; }

void VexloVisualization::deletePanels() {
    for (auto& [key, panel] : panels) delete panel;
    panels.clear();
    layoutPending = false;
    countsAtNewPanel.clear();
}
