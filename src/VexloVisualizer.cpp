// The graph panel: its menu controls, the graph of the chosen type, splitting multiple input, and drawing the
// graph and the menu. Main thread only.
#include "VexloVisualizer.h"

#include "BarChart.h"
#include "LineGraph.h"
#include "LineGraphHistory.h"
#include "ScopeWithHistory.h"

namespace {
const char* const kSettingsFile = "settings.xml";  // kept by the control panels, never opened
// Indexed by graphTypeT: draw() casts a toggle's index straight to the type, so the order here
// must be that of the enum.
const char* const kTypeNames[4] = {"Bar Chart", "Line Graph", "Line Graph History", "Scope"};
}  // namespace

VexloVisualizer::VexloVisualizer() {
    sharedState.label = "";
    sharedState.layout = Graph::STACKED_ROWS;
    sharedState.keepsHistory = false;
    sharedState.area = ofRectangle(0, 0, 0, 0);

    const float w = static_cast<float>(static_cast<int>(ofxBaseGui::defaultWidth));
    const float h = static_cast<float>(static_cast<int>(ofxBaseGui::defaultHeight));

    togglePanel.setup("", kSettingsFile, 10, 10);
    menuPanel.setBackgroundColor(ofColor(0, 0, 0, 127));
    menuPanel.setup("", kSettingsFile, 10, 10);
    // Added before the slider's setup below, so the change event raised there already reaches
    // setHistorySize.
    historySizeSlider.addListener(this, &VexloVisualizer::historySizeSliderChanged, 200);

    menuToggle.setup(sharedState.label, false, w, h);
    menuToggle.setBackgroundColor(ofColor(0, 0, 0, 127));
    togglePanel.add(&menuToggle);

    menuPanel.add(graphTypeLabel.setup("Graph Type", "", w, h));
    for (int i = 0; i < 4; ++i) menuPanel.add(graphTypeToggles[i].setup(kTypeNames[i], false, w, h));
    menuPanel.add(preferencesLabel.setup("Preferences", "", w, h));
    menuPanel.add(splitToggle.setup("Split Multiple Input", false, w, h));
    // Setting up the slider raises its change event; with no graph yet it only stores the size.
    menuPanel.add(historySizeSlider.setup("History Size", 256, 4, 4096, w, h));

    // With no graph yet these calls only fill sharedState and the controls; setup() goes through
    // the same setters with the panel's own values.
    setHistorySize(256);
    setLayout(Graph::STACKED_ROWS);
    setSplitMultipleInput(false);
    setRect(ofRectangle(0, 0, 200, 200));
}

VexloVisualizer::~VexloVisualizer() {
    // The graph points at sharedState, so it goes before any member.
    delete graph;
    graph = nullptr;
}

void VexloVisualizer::setup(std::string label, graphTypeT type, unsigned int historySize, Graph::graphLayout layout,
                            bool split, ofRectangle rect) {
    setLabel(label);
    setLayout(layout);
    setSplitMultipleInput(split);
    setRect(rect);
    setHistorySize(historySize);
    // Last, so that a new graph finds its settings in sharedState. If the type is already the
    // current one, the graph and its values stay.
    setGraphType(type);
}

void VexloVisualizer::setLabel(std::string label) {
    sharedState.label = label;
    menuToggle.setName(label);
    if (graph) graph->updateRep();
}

void VexloVisualizer::setLayout(Graph::graphLayout layout) {
    sharedState.layout = layout;
    if (graph) graph->updateRep();
}

// Sets the flag and the toggle together, so draw() sees no difference between them and keeps the
// sub-graphs; a click on the toggle clears them.
void VexloVisualizer::setSplitMultipleInput(bool split) {
    splitMultipleInput = split;
    splitToggle = split;
}

void VexloVisualizer::setRect(ofRectangle rect) {
    sharedState.area = rect;
    if (graph) graph->updateRep();
}

// Stored values are not cut here: the history graphs read the size at each message and shorten
// their buffers then.
void VexloVisualizer::setHistorySize(unsigned int historySize) {
    sharedState.historySize = historySize;
    // Inside the slider's own change event this assignment is stored without raising it again.
    historySizeSlider = static_cast<int>(historySize);
    if (graph) graph->updateRep();
}

void VexloVisualizer::historySizeSliderChanged(int& value) { setHistorySize(static_cast<unsigned int>(value)); }

// A new graph starts with no sub-graphs, so getNumGraphs() is 0 until the next message; label,
// area and history size carry over in sharedState.
void VexloVisualizer::setGraphType(graphTypeT type) {
    if (type == graphType) return;
    delete graph;
    graph = nullptr;
    switch (type) {
        case BAR_CHART: graph = new BarChart(&sharedState); break;
        case LINE_GRAPH: graph = new LineGraph(&sharedState); break;
        case LINE_GRAPH_HISTORY: graph = new LineGraphHistory(&sharedState); break;
        case SCOPE: graph = new ScopeWithHistory(&sharedState); break;
        case NO_GRAPH: break;
    }
    if (graph) sharedState.keepsHistory = (type == LINE_GRAPH_HISTORY || type == SCOPE);
    // A value outside the enum creates nothing and is recorded as NO_GRAPH, so the type matches
    // the pointer.
    graphType = graph ? type : NO_GRAPH;
}

void VexloVisualizer::addData(std::string address, std::vector<double>& values) {
    if (!graph) return;
    // With splitting on, "/a" with the values 3 and 5 becomes "/a0" with 3 and "/a1" with 5. A
    // single value keeps the plain address. Rows sort by name, so "/a10" stands above "/a2".
    if (splitMultipleInput && values.size() >= 2) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            std::vector<double> one{values[i]};
            graph->addData(address + std::to_string(i), one);
        }
        return;
    }
    graph->addData(address, values);
}

void VexloVisualizer::update() {
    if (graph) graph->update();
}

// Draws first and reads the controls afterwards, so a type picked in the menu shows from the next
// frame. The toggles are read only while the menu is open.
void VexloVisualizer::draw() {
    if (graph) graph->draw();

    menuOpen = menuToggle;
    if (!menuOpen) return;

    // The four type toggles act as radio buttons: one switched on since the last reading wins (the lower
    // index first), and the current type's toggle cannot be switched off.
    bool noneOn = true;
    for (int i = 0; i < 4; ++i) {
        // With type 2 current and toggle 0 clicked, toggle 0 is on but was off: all four are
        // cleared, 0 is set again and the graph is replaced. When the loop reaches 2 it finds it
        // off.
        if (graphTypeToggles[i] && !graphTypeToggleWasOn[i]) {
            for (auto& toggle : graphTypeToggles) toggle = false;
            graphTypeToggles[i] = true;
            setGraphType(static_cast<graphTypeT>(i));
        }
        if (graphTypeToggles[i]) noneOn = false;
        graphTypeToggleWasOn[i] = graphTypeToggles[i];
    }
    // Also marks the current type when the menu first opens. The loop has just noted this toggle
    // as off, so the next frame takes it for newly switched on; setGraphType then returns early
    // and the graph survives.
    if (noneOn && graphType != NO_GRAPH) graphTypeToggles[graphType] = true;

    if (splitMultipleInput != static_cast<bool>(splitToggle)) {
        // Splitting changes the sub-graph names ("/a" against "/a0"), so the old rows would
        // otherwise stay beside the new ones.
        if (graph) graph->reset();
        splitMultipleInput = splitToggle;
    }
}

// Relies on menuOpen as draw() last set it, so draw() comes first in a frame.
void VexloVisualizer::drawMenu(ofRectangle windowArea) {
    const ofRectangle& area = sharedState.area;
    togglePanel.setPosition(area.x, area.y);
    togglePanel.draw();
    if (!menuOpen) return;

    const float x = area.x + togglePanel.getWidth();
    const float bottom = windowArea.y + windowArea.height;
    // How far the menu would reach below the window; it is lifted by that much. At area.y 500,
    // height 250 and bottom 600 the overflow is 150, so y is 350.
    const double overflow = static_cast<double>(menuPanel.getHeight()) + area.y - bottom;
    const float y = static_cast<float>(overflow > 0 ? area.y - overflow : area.y);
    menuPanel.setPosition(x, y);
    menuPanel.draw();
}

// A count of 0, with no graph or before the first message, ends the update pass of
// VexloVisualization early and leaves its total unchanged.
unsigned int VexloVisualizer::getNumGraphs() const { return graph ? graph->getNumSubGraphs() : 0; }
