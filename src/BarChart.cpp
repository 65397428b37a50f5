// Drawing one row of bars. Main thread only.
#include "BarChart.h"

#include "ValueScale.h"

BarChart::BarChart(Graph::GraphState* state_) : RealTimeGraph(state_) {}

void BarChart::drawSubGraph(std::string, DataContainer<std::vector<double>>& data, ofRectangle rect) {
    const ValueScale scale(data, rect);
    const size_t n = data.samples.size();
    if (n > 0) {
        // Each bar fills 15/16 of its slot, the gap split evenly on either side.
        const float slot = rect.width / static_cast<float>(n);
        const double gap = slot * 0.0625;
        const float barWidth = static_cast<float>(slot - gap);
        const float y0 = static_cast<float>(scale.baselineY());
        for (size_t i = 0; i < n; ++i) {
            ofSetColor(graphColor);
            ofFill();
            const float x = static_cast<float>(static_cast<double>(i) * slot + rect.x + gap * 0.5);
            // The corners are not reordered: a negative height extends the bar upward.
            ofDrawRectangle(x, y0, barWidth, static_cast<float>(scale.offset(data.samples[i])));
        }
    }
    if (scale.symmetric()) drawZeroLine(rect, scale);
}
