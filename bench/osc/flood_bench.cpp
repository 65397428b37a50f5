// The receiver under a flood far above what a viewer drains: senders on 127.0.0.1 send bundles of 2,000
// small messages as fast as the socket takes them for a few seconds while nobody takes messages (a frame
// that takes long, or a viewer that cannot keep up). Prints the peak RSS during the flood, the messages
// queued and dropped, the time to drain the queue, and the RSS once it is drained (the memory the queue
// gave back). Run it in a private network namespace.
// Usage: osc_flood_bench [seconds of flood, default 5 [senders, default 2]]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ofLog.h"
#include "ofxOscReceiver.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kMessagesPerBundle = 2000;

// Resident memory from /proc/self/status: "VmRSS" now or "VmHWM" at its peak, in MiB.
double memoryMiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::strtod(line.c_str() + std::strlen(field) + 1, nullptr) / 1024.0;
    return 0;
}

void be32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
}

// "#bundle", an immediate time tag, then kMessagesPerBundle messages "/flood" ",i" n (16 bytes each).
std::vector<unsigned char> floodBundle() {
    std::vector<unsigned char> b = {'#', 'b', 'u', 'n', 'd', 'l', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 1};
    for (unsigned i = 0; i < kMessagesPerBundle; ++i) {
        be32(b, 16);
        for (char c : std::string("/flood\0\0,i\0\0", 12)) b.push_back(static_cast<unsigned char>(c));
        be32(b, i);
    }
    return b;
}

// Sends the bundle to 127.0.0.1:port until `until`; returns the number of bundles sent.
std::size_t flood(int port, Clock::time_point until) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    const std::vector<unsigned char> bundle = floodBundle();
    std::size_t sent = 0;
    while (Clock::now() < until)
        if (::sendto(fd, bundle.data(), bundle.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) > 0)
            ++sent;
    ::close(fd);
    return sent;
}

// The receiver's count of messages dropped on a full queue; 0 for a receiver without a bound, so that the
// same file measures an older receiver beside this one.
template <typename R>
auto droppedOf(const R& r, int) -> decltype(r.getDroppedMessageCount()) {
    return r.getDroppedMessageCount();
}
template <typename R>
std::uint64_t droppedOf(const R&, long) {
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    const unsigned senders = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 2;
    ofSetLogLevel(OF_LOG_FATAL_ERROR);  // the queue-full lines would fill the table

    const double rssBefore = memoryMiB("VmRSS:");
    ofxOscReceiver receiver;
    if (!receiver.setup(0)) {
        std::fprintf(stderr, "receiver: %s\n", receiver.getLastError().c_str());
        return 1;
    }
    const auto start = Clock::now();
    const auto until = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::atomic<std::size_t> bundles{0};
    std::vector<std::thread> threads;
    for (unsigned s = 0; s < senders; ++s) threads.emplace_back([&] { bundles += flood(receiver.getPort(), until); });
    double rssAtOneSecond = 0;
    while (Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (rssAtOneSecond == 0 && Clock::now() - start >= std::chrono::seconds(1))
            rssAtOneSecond = memoryMiB("VmRSS:");
    }
    for (auto& t : threads) t.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the listener takes in what is left
    const double rssPeak = memoryMiB("VmHWM:");

    const auto drainStart = Clock::now();
    std::size_t queued = 0;
    while (receiver.hasWaitingMessages()) {
        ofxOscMessage m;
        receiver.getNextMessage(m);
        ++queued;
    }
    const double drainSeconds = std::chrono::duration<double>(Clock::now() - drainStart).count();
    // A frame later the queue's other half is released too.
    receiver.hasWaitingMessages();
    const double rssAfter = memoryMiB("VmRSS:");

    const double sentMessages = static_cast<double>(bundles.load()) * kMessagesPerBundle;
    const std::uint64_t dropped = droppedOf(receiver, 0);
    const double takenIn = static_cast<double>(queued) + static_cast<double>(dropped);
    std::printf(
        "flood of %.0f s from %u senders in bundles of %u: %.0f M messages sent, %.1f M taken in by the "
        "listener (%.1f M a second)\n",
        seconds, senders, kMessagesPerBundle, sentMessages / 1e6, takenIn / 1e6, takenIn / 1e6 / seconds);
    std::printf(
        "  RSS before %.0f MiB, after 1 s %.0f MiB, peak %.0f MiB; queued %zu messages, dropped %llu "
        "(queue full)\n",
        rssBefore, rssAtOneSecond, rssPeak, queued, static_cast<unsigned long long>(dropped));
    std::printf("  drained in %.2f s; RSS once drained %.0f MiB\n", drainSeconds, rssAfter);
    return 0;
}
