// Helpers for the graph tests: a fixture that installs the recording renderer, and short ways to pick
// the recorded calls apart.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Graph.h"
#include "ofRecordingRenderer.h"

class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override { ofSetCurrentRenderer(rec); }
    void TearDown() override { ofSetCurrentRenderer(nullptr); }

    std::vector<ofRecordedCall> draws() const { return rec->drawCalls(); }
    std::vector<ofRecordedCall> callsOf(ofRecordedCall::Kind kind) const { return rec->callsOf(kind); }
    // The texts drawn, in order.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& c : callsOf(ofRecordedCall::BITMAP_STRING)) out.push_back(c.text);
        return out;
    }

    std::shared_ptr<ofRecordingRenderer> rec = std::make_shared<ofRecordingRenderer>();
};

inline std::vector<float> F(std::initializer_list<float> v) { return std::vector<float>(v); }

inline const ofColor kGraphColor(24, 219, 92, 255);
inline const ofColor kTextColor(255, 157, 117, 255);
inline const ofColor kWhite(255, 255, 255, 255);
inline const ofColor kSeparatorColor(180, 180, 180, 255);
inline const ofColor kZeroLineColor(175, 150, 150, 255);

#include <functional>

#include "BarChart.h"
#include "LineGraph.h"
#include "LineGraphHistory.h"
#include "ScopeWithHistory.h"

// Every graph kind, as the panel creates it, with the colour of its top border.
struct GraphKind {
    const char* name;
    std::function<Graph*(Graph::GraphState*)> make;
    ofColor border;
};

inline std::vector<GraphKind> allGraphKinds() {
    return {
        {"BarChart", [](Graph::GraphState* s) -> Graph* { return new BarChart(s); }, kWhite},
        {"LineGraph", [](Graph::GraphState* s) -> Graph* { return new LineGraph(s); }, kWhite},
        {"LineGraphHistory", [](Graph::GraphState* s) -> Graph* { return new LineGraphHistory(s); }, kGraphColor},
        {"ScopeWithHistory", [](Graph::GraphState* s) -> Graph* { return new ScopeWithHistory(s); }, kWhite},
    };
}

inline void addValues(Graph& g, const std::string& name, std::vector<double> values) { g.addData(name, values); }
