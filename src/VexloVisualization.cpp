#include "VexloVisualization.h"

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
        updateRep();
    }
    it->second->addData(address, values);
}

void VexloVisualization::updateRep() {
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
        const double h = panel->getNumGraphs() * unit;
        panel->setRect(ofRectangle(area.x, static_cast<float>(y), area.width, static_cast<float>(h)));
        y = y + h;
    }
}

void VexloVisualization::update() {
    unsigned int sum = 0;
    for (auto& [key, panel] : panels) {
        panel->update();
        const unsigned int n = panel->getNumGraphs();
        sum += n;
        // A panel without sub-graphs ends the pass; the total and the layout stay as they are.
        if (n == 0) return;
    }
    if (sum != numGraphs) {
        numGraphs = sum;
        updateRep();
    }
}

void VexloVisualization::draw() {
    for (auto& [key, panel] : panels) panel->draw();
    if (!guiHidden)
        for (auto& [key, panel] : panels) panel->drawMenu(area);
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
}
