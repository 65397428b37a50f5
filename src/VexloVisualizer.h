// One graph panel: the band of the window that shows the data of one route key. It owns the current
// graph (reached only through Graph), the state it shares with that graph, and its menu: a toggle named
// by the route key that opens a control panel with the graph type, "Split Multiple Input" and
// "History Size". Main thread only.
#pragma once

#include <string>
#include <vector>

#include "Graph.h"
#include "ofMain.h"
#include "ofxGui.h"

class VexloVisualizer {
public:
    enum graphTypeT { BAR_CHART = 0, LINE_GRAPH = 1, LINE_GRAPH_HISTORY = 2, SCOPE = 3, NO_GRAPH = 4 };

    VexloVisualizer();
    ~VexloVisualizer();
    VexloVisualizer(const VexloVisualizer&) = delete;
    VexloVisualizer& operator=(const VexloVisualizer&) = delete;

    void setup(std::string label, graphTypeT graphType, unsigned int historySize, Graph::graphLayout layout,
               bool splitMultipleInput, ofRectangle rect);

    // One message: its full address and its values in argument order.
    void addData(std::string address, std::vector<double>& values);

    void setRect(ofRectangle rect);
    void update();
    // Draws the graph, then reads the menu toggle and, while the menu is open, the type and split toggles.
    void draw();
    // Draws the route-key toggle at the panel's top left and, while open, the menu to its right, pushed up
    // so that it does not pass the bottom of windowArea.
    void drawMenu(ofRectangle windowArea);
    unsigned int getNumGraphs() const;

    void setGraphType(graphTypeT type);
    void historySizeSliderChanged(int& value);

    void setLabel(std::string label);
    void setLayout(Graph::graphLayout layout);
    void setSplitMultipleInput(bool split);
    void setHistorySize(unsigned int historySize);

    // Read-only views for the tests and the layout.
    graphTypeT getGraphType() const { return graphType; }
    const Graph* getGraph() const { return graph; }
    const Graph::GraphState& getSharedState() const { return sharedState; }
    bool getSplitMultipleInput() const { return splitMultipleInput; }
    bool isMenuOpen() const { return menuOpen; }
    const ofxPanel& getTogglePanel() const { return togglePanel; }
    const ofxPanel& getMenuPanel() const { return menuPanel; }
    const ofxToggle& getMenuToggle() const { return menuToggle; }
    const ofxToggle& getGraphTypeToggle(int index) const { return graphTypeToggles[index]; }
    const ofxToggle& getSplitToggle() const { return splitToggle; }
    const ofxSlider<int>& getHistorySizeSlider() const { return historySizeSlider; }

private:
    graphTypeT graphType = NO_GRAPH;
    Graph::GraphState sharedState;
    Graph* graph = nullptr;           // owned; null exactly while graphType is NO_GRAPH
    bool splitMultipleInput = false;  // the split toggle as last applied by draw
    bool menuOpen = false;            // the menu toggle as read by the last draw

    ofxLabel graphTypeLabel;
    ofxLabel preferencesLabel;
    ofxPanel togglePanel;
    ofxToggle menuToggle;
    ofxPanel menuPanel;
    ofxSlider<int> historySizeSlider;
    ofxToggle splitToggle;
    bool graphTypeToggleWasOn[4] = {false, false, false, false};  // each type toggle at the previous reading
    ofxToggle graphTypeToggles[4];                                // indexed by graphTypeT
};
