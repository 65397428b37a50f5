// The viewer under a steady stream of good and malformed datagrams for about two minutes, with the keys
// c and h, menu clicks and resizes in between. Built in the sanitizer tree, so the viewer under test runs
// with AddressSanitizer and UBSan: it must stay alive, keep its memory flat after the first minute,
// drop each malformed datagram with one log line, lose no good one, and report nothing.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "XvfbSession.h"
#include "child_process.h"
#include "osc_encoder.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

long rssKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Datagrams the kernel dropped at the viewer's socket on port 8338 for want of buffer space (the last
// column of /proc/net/udp); -1 when no socket is bound to the port.
long socketDrops() {
    std::ifstream in("/proc/net/udp");
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string slot, local;
        fields >> slot >> local;
        if (local.size() < 5 || local.substr(local.size() - 5) != ":2092") continue;  // port 8338
        std::string last, field;
        while (fields >> field) last = field;
        return std::stol(last);
    }
    return -1;
}

Bytes be32(std::uint32_t v) {
    return {Bytes::value_type(v >> 24), Bytes::value_type(v >> 16), Bytes::value_type(v >> 8), Bytes::value_type(v)};
}

// Well-formed datagrams with arguments of every OSC type, arrays, nil, bundles in bundles, and the empty
// address. Nil and the array markers are left out of their message with one log line each.
constexpr long kMarkerLinesPerRound = 3;

std::vector<Bytes> goodDatagrams(int i) {
    const float v = static_cast<float>(i % 100) / 10.0f - 5.0f;
    Bytes str4{'a', 'b', 'c', 0};
    return {
        OscEncoder("/soak/f").f(v).bytes(),
        OscEncoder("/soak/mixed").i(i).h(i * 1000LL).f(v).d(v * 2.0).bytes(),
        OscEncoder("/soak/other")
            .s("text")
            .arg('S', str4)
            .arg('c', be32('x'))
            .arg('m', be32(0x90407f00))
            .tag('T')
            .tag('F')
            .tag('I')
            .blob({1, 2, 3})
            .arg('t', Bytes(8, 1))
            .arg('r', be32(0xff0000ff))
            .tag('N')
            .tag('[')
            .f(v)
            .i(i)
            .tag(']')
            .bytes(),
        OscEncoder("/soak/split/xyz").f(v).f(-v).f(v * v).bytes(),
        OscEncoder::bundle(
            {OscEncoder("/soak/b/x").f(v).bytes(), OscEncoder::bundle({OscEncoder("/soak/b/y").i(i).bytes()})}),
        OscEncoder("").f(v).bytes(),
        OscEncoder("/soak/empty").bytes(),
        OscEncoder(std::string("/soak/\xC3\xA9")).f(v).bytes(),
    };
}

// The receiver's lines a second about ill-formed datagrams (ofxOscReceiver::kIllFormedLinesPerSecond).
constexpr long kIllFormedLinesPerSecond = 10;

// Datagrams that are not well-formed OSC; each must be dropped whole, with a line of its own or counted in
// the once-a-second line for those beyond the first few of the second.
std::vector<Bytes> malformedDatagrams() {
    Bytes good = OscEncoder("/soak/f").f(1.0f).bytes();
    Bytes truncated(good.begin(), good.end() - 2);
    Bytes badTag = OscEncoder("/soak/f").arg('z', be32(1)).bytes();
    Bytes noTerminator{'/', 'a', 'b', 'c', 'd', 'e', 'f', 'g'};
    Bytes blobTooLong = OscEncoder("/soak/b").arg('b', be32(1000)).bytes();
    Bytes bundleOverrun = OscEncoder::bundle({good});
    bundleOverrun[16 + 3] = 200;  // element size past the end
    return {truncated, badTag, noTerminator, blobTooLong, bundleOverrun};
}

// The sanitizer's report at the end of the viewer's standard error, if any.
std::string sanitizerReport(const std::string& err) {
    const std::size_t at = err.find("==ERROR");
    return at == std::string::npos ? "" : err.substr(at, 6000);
}

// A leak whose allocation stack passes through the project's own sources. Leaks that only the system's
// libraries hold (the GL driver's, reported from an unloaded module) are not the viewer's.
bool ownLeak(const std::string& err) {
    std::istringstream lines(err);
    bool inLeak = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("leak of") != std::string::npos)
            inLeak = true;
        else if (line.empty())
            inLeak = false;
        else if (inLeak && line.find(VEXLO_SOURCE_DIR) != std::string::npos)
            return true;
    }
    return false;
}

TEST(Soak, TwoMinutesOfTrafficInputAndResizes) {
    const char* secondsEnv = std::getenv("VEXLO_SOAK_SECONDS");
    const int seconds = secondsEnv ? std::atoi(secondsEnv) : 120;
    vexlo_test::XvfbSession xvfb{1024, 768, false};
    ASSERT_TRUE(xvfb.ok()) << xvfb.error();
    const std::string display = "DISPLAY=" + xvfb.display();
    // A small quarantine, so that the sanitizer's own bookkeeping does not look like growth.
    // Leaks are reported but do not set the exit status: the test itself tells the viewer's own leaks
    // from those of the system's GL driver, which is unloaded before the leak check runs.
    ChildProcess viewer({VEXLO_BINARY},
                        {display, "ASAN_OPTIONS=quarantine_size_mb=8:detect_leaks=1", "LSAN_OPTIONS=exitcode=0"});
    ASSERT_TRUE(viewer.started());
    ASSERT_EQ(runCommand({"xdotool", "search", "--sync", "--name", "^vexlo$"}, {display}, 30s), 0) << viewer.errors();

    std::atomic<bool> stop{false};
    std::atomic<long> goodSent{0}, malformedSent{0}, markerLines{0};
    std::thread sender([&] {
        int i = 0;
        auto next = std::chrono::steady_clock::now();
        while (!stop.load()) {
            for (const auto& d : goodDatagrams(i)) {
                if (sendDatagram(8338, d)) ++goodSent;
            }
            markerLines += kMarkerLinesPerRound;
            if (i % 4 == 0)
                for (const auto& d : malformedDatagrams())
                    if (sendDatagram(8338, d)) ++malformedSent;
            ++i;
            next += 2ms;  // about 4,000 good datagrams a second
            std::this_thread::sleep_until(next);
        }
    });

    const std::vector<std::vector<std::string>> actions = {
        {"key", "h"},
        {"key", "h"},
        {"mousemove", "5", "25", "click", "1"},
        {"mousemove", "205", "44", "click", "1"},
        {"mousemove", "205", "101", "click", "1"},
        {"mousemove", "205", "139", "click", "1"},
        {"key", "c"},
        {"windowsize", "WINDOW", "800", "600"},
        {"mousemove", "5", "25", "click", "1"},
        {"windowsize", "WINDOW", "1024", "768"},
    };
    std::string window;
    runCommand({"xdotool", "search", "--name", "^vexlo$"}, {display}, 10s, &window);
    window = window.substr(0, window.find('\n'));

    const auto start = std::chrono::steady_clock::now();
    long rssAtOneMinute = -1, rssMax = -1;
    std::size_t step = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(seconds)) {
        std::this_thread::sleep_for(1500ms);
        ASSERT_TRUE(viewer.running()) << viewer.errors().substr(0, 4000);
        auto args = actions[step++ % actions.size()];
        for (auto& a : args)
            if (a == "WINDOW") a = window;
        args.insert(args.begin(), "xdotool");
        EXPECT_EQ(runCommand(args, {display}), 0);
        const long rss = rssKiB(viewer.pid());
        if (std::chrono::steady_clock::now() - start >= std::chrono::seconds(seconds / 2)) {
            if (rssAtOneMinute < 0) rssAtOneMinute = rss;
            rssMax = std::max(rssMax, rss);
        }
    }
    stop = true;
    sender.join();
    std::this_thread::sleep_for(1500ms);  // the last datagrams are drained and the last summary line is written
    ASSERT_TRUE(viewer.running()) << viewer.errors().substr(0, 4000);
    const long drops = socketDrops();

    viewer.signal(SIGTERM);
    EXPECT_EQ(viewer.wait(60s), std::optional<int>(0));
    const std::string err = viewer.errors();
    EXPECT_EQ(err.find("ERROR: AddressSanitizer"), std::string::npos) << sanitizerReport(err);
    EXPECT_EQ(err.find("runtime error"), std::string::npos) << sanitizerReport(err);
    EXPECT_FALSE(ownLeak(err)) << sanitizerReport(err);

    // Every malformed datagram accounted for, by a line of its own or in a summary line, and no datagram
    // lost for want of buffer space.
    long dropLines = 0, summarised = 0, otherLines = 0;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        long n = 0;
        if (line.find("dropped datagram") != std::string::npos)
            ++dropLines;
        else if (std::sscanf(line.c_str(), "[ error ] ofxOscReceiver: dropped %ld more ill-formed datagrams", &n) == 1)
            summarised += n;
        else if (line.rfind("[", 0) == 0)
            ++otherLines;  // any other log line
    }
    EXPECT_EQ(dropLines + summarised, malformedSent.load());
    EXPECT_LE(dropLines, (seconds + 2) * kIllFormedLinesPerSecond);
    EXPECT_EQ(otherLines, markerLines.load()) << err.substr(0, 2000);
    EXPECT_EQ(drops, 0);
    EXPECT_GT(goodSent.load(), 1000L * seconds);

    // Memory flat after the first half: no more than 10 % (and 8 MiB of slack) above its level then.
    EXPECT_LE(rssMax, rssAtOneMinute + rssAtOneMinute / 10 + 8 * 1024)
        << "RSS at half time " << rssAtOneMinute << " KiB, highest after " << rssMax << " KiB";
}

}  // namespace
