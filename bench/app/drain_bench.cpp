// Cost per message of the application's drain: ofApp::update() taking queued messages from a real
// receiver, converting their arguments and routing them into history graphs. Messages are sent over
// 127.0.0.1 in blocks, each block left to queue whole before one update() drains it and is timed.
//
//   drain_bench [--messages N] [--block B] [--keys K] [--args A]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ofApp.h"
#include "osc_encoder.h"

namespace {
using Clock = std::chrono::steady_clock;
}

int main(int argc, char** argv) {
    int messages = 200000, block = 5000, keys = 16, args = 4;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        const int v = std::atoi(argv[i + 1]);
        if (a == "--messages")
            messages = v;
        else if (a == "--block")
            block = v;
        else if (a == "--keys")
            keys = v;
        else if (a == "--args")
            args = v;
    }
    const int port = freeUdpPort();
    ofApp app(port);
    app.setup();

    std::vector<std::vector<std::uint8_t>> datagrams;
    for (int k = 0; k < keys; ++k) {
        OscEncoder m("/key" + std::to_string(k) + "/values");
        for (int a = 0; a < args; ++a) (a % 2 ? m.i(a) : m.f(0.5f * a));
        datagrams.push_back(m.bytes());
    }

    double drainSeconds = 0;
    long drained = 0;
    for (int sent = 0; sent < messages; sent += block) {
        for (int i = 0; i < block; ++i) sendDatagram(port, datagrams[(sent + i) % datagrams.size()]);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the listener queues the block
        const auto t0 = Clock::now();
        app.update();
        drainSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        drained += block;
    }
    std::printf(
        "drain: %ld messages of %d arguments over %d route keys, %.1f ns per message (update() incl. routing)\n",
        drained, args, keys, drainSeconds * 1e9 / drained);
    return 0;
}
