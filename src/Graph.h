// The graph family's shared declarations: the abstract Graph that a panel owns and reaches only through
// its virtual interface, the record the panel shares with its graph, one sub-graph's values with their
// widening scale (DataContainer), and the labelled-box text routine drawTextLabel.
// Main thread only.
#pragma once

#include <cmath>
#include <cstdint>
#include <list>
#include <string>
#include <type_traits>
#include <vector>

#include "ofMain.h"

// Horizontal anchoring of drawTextLabel; any other int value anchors like LEFT.
enum TextAlignment : int { LEFT = 0, CENTER = 1, RIGHT = 2 };

// Draws text in the bitmap font over a filled box, anchored at position: the text starts at (LEFT), is
// centred on (CENTER) or ends at (RIGHT) position.x; its box lies 2 to 14 px below position.y, or, with
// above set, 2 to 14 px above it. Leaves foreground as the drawing colour.
void drawTextLabel(std::string text, ofVec2f position, ofColor_<unsigned char> background,
                   ofColor_<unsigned char> foreground, TextAlignment alignment, bool above);

// One sub-graph's values and its scale. The scale only widens: minimum <= 0, maximum >= 1 and
// maximum >= |minimum| hold from creation on, also after the values that widened it have gone.
// A minimum below 0 switches the sub-graph to the symmetric scale -maximum..maximum.
template <class T>
class DataContainer {
public:
    T samples;                // the values, in the order the graph kind keeps them
    double minimum = 0.0;     // the lowest value taken, or 0.0 while none was below 0
    double maximum = 1.0;     // upper limit of the scale
    uint32_t writeIndex = 0;  // next buffer index to overwrite; used by the scope only

    // Widens the scale by every element of samples: by the smallest and the largest of them. NaN elements
    // are passed over, so that one NaN cannot hide the numbers beside it from the scale; the outcome is
    // that of the one-value rule applied to every element in turn.
    void updateMinMax() {
        static_assert(std::is_same<T, std::vector<double>>::value, "updateMinMax exists for vectors only");
        bool any = false;
        double mn = 0.0;
        double mx = 0.0;
        for (const double v : samples) {
            if (std::isnan(v)) continue;
            if (!any || v < mn) mn = v;
            if (!any || v > mx) mx = v;
            any = true;
        }
        if (!any) return;
        if (mn < minimum) minimum = mn;
        if (mx > maximum) maximum = mx;
        if (std::fabs(mn) > maximum) maximum = std::fabs(mn);
    }

    // Widens the scale by one value; a NaN passes none of the tests and changes nothing.
    void widen(double v) {
        if (v < minimum) minimum = v;
        if (v > maximum) maximum = v;
        if (std::fabs(v) > maximum) maximum = std::fabs(v);
    }
};

class Graph {
public:
    // How a panel's sub-graphs are arranged; every graph draws rows from top to bottom.
    enum graphLayout : int { STACKED_ROWS = 0 };

    // What a panel shares with its graph. The panel is the only writer; the graph reads area when it
    // draws and historySize when a history kind takes values.
    struct GraphState {
        std::string label;                  // the panel's route key
        graphLayout layout = STACKED_ROWS;  // always STACKED_ROWS; no graph reads it
        bool keepsHistory = false;          // true for the history and scope types; no graph reads it
        ofRectangle area{0, 0, 200, 200};   // the panel's area, window pixels
        uint32_t historySize = 256;         // N: a history kind holds at most N - 1 values per sub-graph
    };

    explicit Graph(GraphState* state);
    virtual ~Graph() {}

    virtual void updateRep() = 0;
    virtual void addData(std::string subGraphName, std::vector<double>& values) = 0;
    virtual void reset() = 0;
    virtual void update() = 0;
    virtual void draw() = 0;
    virtual uint32_t getNumSubGraphs() const = 0;

    GraphState* state;                   // the owning panel's record; not owned, never reseated
    ofColor_<unsigned char> graphColor;  // fill of bars and curves, top border of the history graph
    ofColor_<unsigned char> textColor;   // text of each row's name label
};
