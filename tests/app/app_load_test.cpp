// The application's frames in-process (recording renderer, a real receiver on a free port) while
// liblo's oscsendfile sends 100,000 messages in about three seconds: every message must reach its
// history graph, in order, none missing and none twice.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HistoryGraph.h"
#include "child_process.h"
#include "ofApp.h"
#include "ofRecordingRenderer.h"
#include "osc_encoder.h"

namespace {

using namespace std::chrono_literals;

constexpr int kSubGraphs = 25;
constexpr int kPerSubGraph = 4000;
constexpr int kHistory = 4096;

// oscsendfile's input: one message per line after its send time (NTP seconds.fraction in hex).
std::string writeMessageFile() {
    const std::string path = "/tmp/vexlo-load-" + std::to_string(::getpid()) + ".txt";
    std::FILE* out = std::fopen(path.c_str(), "w");
    const int total = kSubGraphs * kPerSubGraph;
    for (int j = 0; j < total; ++j) {
        const double t = j * 30e-6;  // 33,000 messages a second
        const auto seconds = static_cast<unsigned>(t);
        const auto fraction = static_cast<unsigned>((t - seconds) * 4294967296.0);
        std::fprintf(out, "%08x.%08x /load/s%02d i %d\n", seconds, fraction, j % kSubGraphs, j / kSubGraphs + 1);
    }
    std::fclose(out);
    return path;
}

TEST(AppLoad, EveryMessageOfAHundredThousandReachesItsGraphInOrder) {
    auto rec = std::make_shared<ofRecordingRenderer>();
    ofSetCurrentRenderer(rec);
    const int port = freeUdpPort();
    ASSERT_GT(port, 0);
    auto app = std::make_unique<ofApp>(port);
    app->setup();
    app->visualization.setup(ofRectangle(0, 0, 1024, 768), kHistory);

    const std::string file = writeMessageFile();
    ChildProcess sender({"oscsendfile", "127.0.0.1", std::to_string(port), file});
    ASSERT_TRUE(sender.started());

    auto delivered = [&] {
        auto it = app->visualization.getPanels().find("/load");
        if (it == app->visualization.getPanels().end()) return std::size_t{0};
        auto* graph = dynamic_cast<const HistoryGraph*>(it->second->getGraph());
        std::size_t n = 0;
        for (const auto& [name, data] : graph->subGraphs)
            for (double v : data.samples) n += v != 0.0;  // values run from 1; the zeros are the fill
        return n;
    };

    int frames = 0;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    const std::size_t total = std::size_t{kSubGraphs} * kPerSubGraph;
    while (std::chrono::steady_clock::now() < deadline) {
        app->update();
        rec->clearCalls();
        app->draw();
        ++frames;
        if (!sender.running() && delivered() == total) break;
        std::this_thread::sleep_for(4ms);
    }
    EXPECT_EQ(sender.wait(1s), std::optional<int>(0));
    std::remove(file.c_str());
    EXPECT_GT(frames, 10);  // frames went on while the messages came in

    auto it = app->visualization.getPanels().find("/load");
    ASSERT_NE(it, app->visualization.getPanels().end());
    auto* graph = dynamic_cast<const HistoryGraph*>(it->second->getGraph());
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->subGraphs.size(), static_cast<std::size_t>(kSubGraphs));
    for (const auto& [name, data] : graph->subGraphs) {
        // Newest first: 4000, 3999, ... 1, then the zeros the history started with.
        std::vector<double> expected;
        for (int v = kPerSubGraph; v >= 1; --v) expected.push_back(v);
        expected.resize(kHistory - 1, 0.0);
        const std::vector<double> got(data.samples.begin(), data.samples.end());
        EXPECT_EQ(got, expected) << name;
    }
    app.reset();
    ofSetCurrentRenderer(nullptr);
}

}  // namespace
