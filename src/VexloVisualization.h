// Routing and layout: maps each route key to its graph panel (created on first sight), stacks the panels
// over the drawing area so that every sub-graph gets the same height, draws all graphs, then all menus,
// then the waiting notice while the recorded sub-graph total is 0. Main thread only.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "VexloVisualizer.h"
#include "ofMain.h"

class VexloVisualization {
public:
    VexloVisualization() = default;
    ~VexloVisualization();
    VexloVisualization(const VexloVisualization&) = delete;
    VexloVisualization& operator=(const VexloVisualization&) = delete;

    void setup(ofRectangle rect, unsigned int historySize);
    // The address up to, not including, the first '/' after its first character; or the whole address.
    std::string getRoute(std::string& address);
    void addData(std::string& address, std::vector<double>& values);
    void updateRep();
    void update();
    void draw();
    void reset();
    void setSize(ofVec2f size);
    void setGuiHidden(bool hidden);

    // Read-only views for the tests.
    unsigned int getNumGraphs() const { return numGraphs; }
    const std::map<std::string, VexloVisualizer*>& getPanels() const { return panels; }
    const ofRectangle& getArea() const { return area; }
    bool isGuiHidden() const { return guiHidden; }

private:
    void deletePanels();
    // The stacking of updateRep, with the counts of the panels in `counts` taken from there instead.
    void stack(const std::vector<std::pair<const VexloVisualizer*, unsigned int>>* counts);

    bool guiHidden = false;
    // The sub-graph total of the last update pass that reached every panel, or 0 after reset; 0 shows
    // the waiting notice.
    unsigned int numGraphs = 0;
    std::map<std::string, VexloVisualizer*> panels;  // owned; byte-wise key order is top-to-bottom order
    ofRectangle area{0, 0, 0, 0};
    unsigned int defaultHistorySize = 256;
    // A new panel's full re-stacking is put off to the start of the update pass, so that a burst of new
    // keys costs one layout rather than one per panel; the picture is the same. While it is pending,
    // countsAtNewPanel holds the count that each panel had when the last new panel came, for the panels
    // whose count has changed since (the first entry of a panel is the one that counts).
    bool layoutPending = false;
    std::vector<std::pair<const VexloVisualizer*, unsigned int>> countsAtNewPanel;
};
