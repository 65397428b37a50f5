// The cost of the graphs: addData per value for each kind at history sizes 256 and 4096 (one-value
// messages, as a panel that splits its input sends them, and 8-value messages), and one draw() of
// 64 rows of 4,095 values into the recording renderer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BarChart.h"
#include "LineGraph.h"
#include "LineGraphHistory.h"
#include "ScopeWithHistory.h"
#include "ofRecordingRenderer.h"

namespace {

template <class Kind>
void BM_AddData(benchmark::State& st) {
    Graph::GraphState state;
    state.historySize = static_cast<uint32_t>(st.range(0));
    const size_t perMessage = static_cast<size_t>(st.range(1));
    Kind graph(&state);
    std::vector<double> values(perMessage);
    double v = 0.0;
    for (auto _ : st) {
        for (double& x : values) x = (v += 0.001);
        graph.addData("/bench/x", values);
    }
    benchmark::DoNotOptimize(graph.getNumSubGraphs());
    st.SetItemsProcessed(st.iterations() * static_cast<int64_t>(perMessage));
    st.counters["ns_per_value"] = benchmark::Counter(static_cast<double>(st.iterations() * perMessage),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void AddDataArgs(benchmark::internal::Benchmark* b) {
    for (int64_t size : {256, 4096}) {
        for (int64_t perMessage : {1, 8}) b->Args({size, perMessage});
    }
    b->ArgNames({"history", "values"});
}

BENCHMARK_TEMPLATE(BM_AddData, BarChart)->Apply(AddDataArgs);
BENCHMARK_TEMPLATE(BM_AddData, LineGraph)->Apply(AddDataArgs);
BENCHMARK_TEMPLATE(BM_AddData, LineGraphHistory)->Apply(AddDataArgs);
BENCHMARK_TEMPLATE(BM_AddData, ScopeWithHistory)->Apply(AddDataArgs);

// A 1024 by 768 area at history size 4096.
Graph::GraphState drawState() {
    Graph::GraphState state;
    state.area = ofRectangle(0, 0, 1024, 768);
    state.historySize = 4096;
    return state;
}

// 64 rows of 4,095 values each, between -1 and 1.
void fill64Rows(Graph& graph) {
    std::vector<double> values(4095);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i % 100) / 50.0 - 1.0;
    for (int row = 0; row < 64; ++row) graph.addData("/bench/x" + std::to_string(row), values);
}

// One frame's draw of 64 rows of 4,095 values each, in a 1024 by 768 area, recorded call by call.
template <class Kind>
void BM_Draw64Rows(benchmark::State& st) {
    Graph::GraphState state = drawState();
    Kind graph(&state);
    fill64Rows(graph);
    auto rec = std::make_shared<ofRecordingRenderer>();
    ofSetCurrentRenderer(rec);
    for (auto _ : st) {
        graph.draw();
        st.PauseTiming();
        rec->clearCalls();
        st.ResumeTiming();
    }
    ofSetCurrentRenderer(nullptr);
    st.counters["rows"] = 64;
}

BENCHMARK_TEMPLATE(BM_Draw64Rows, BarChart)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Draw64Rows, LineGraph)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Draw64Rows, LineGraphHistory)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Draw64Rows, ScopeWithHistory)->Unit(benchmark::kMillisecond);

// The same draw into the renderer that keeps the style and draws nothing: the graphs' own share.
template <class Kind>
void BM_Draw64RowsNullRenderer(benchmark::State& st) {
    Graph::GraphState state = drawState();
    Kind graph(&state);
    fill64Rows(graph);
    ofSetCurrentRenderer(nullptr);
    for (auto _ : st) graph.draw();
}

BENCHMARK_TEMPLATE(BM_Draw64RowsNullRenderer, LineGraphHistory)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Draw64RowsNullRenderer, ScopeWithHistory)->Unit(benchmark::kMillisecond);

}  // namespace
