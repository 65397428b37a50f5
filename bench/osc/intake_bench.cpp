// OSC intake benchmark: one million small messages sent to 127.0.0.1 at paced rates and unpaced, into our
// receiver and, in the same run, into a liblo server thread with the same receive buffer request. Prints
// messages delivered per second and messages lost for both, with a bare recvmmsg loop as the ceiling,
// then the parser's cost per message.
// Usage: osc_intake_bench [messages per run, default 1000000 [rate per second, 0 unpaced ...]]
#include "ofLog.h"
#include "ofxOscParser.h"
#include "ofxOscReceiver.h"

#include <lo/lo.h>

#include "PacedSender.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kSenders = 4;  // sending threads

// "/bench" ",i" and a counter: 16 bytes, the smallest message that carries a number.
std::vector<unsigned char> benchMessage(std::uint32_t n) {
    std::vector<unsigned char> b = {'/', 'b', 'e', 'n', 'c', 'h', 0, 0, ',', 'i', 0, 0};
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(n >> s));
    return b;
}

// Writes k, big-endian, as the message's counter: every datagram differs, as a real sender's would.
void stampCounter(std::uint8_t* bytes, std::size_t k) {
    for (int b = 0; b < 4; ++b)
        bytes[12 + b] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(k) >> (24 - 8 * b));
}

struct Outcome {
    std::size_t delivered = 0;
    double seconds = 0;      // from the first send to the last delivery
    double sendSeconds = 0;  // from the first send to the last
};

// Counts deliveries until the sender is done and nothing has arrived for 300 ms.
template <typename Poll>
Outcome runAndCount(int port, std::size_t count, double rate, Poll poll) {
    Outcome o;
    std::atomic<bool> sending{true};
    const auto start = Clock::now();
    auto last = start;
    // One sending thread cannot reach a million a second over loopback, so the load comes from several.
    std::thread sender([&] {
        vexlo_bench::sendPacedFromThreads(kSenders, port, benchMessage(0), count, rate, stampCounter);
        o.sendSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        sending.store(false);
    });
    auto quietSince = Clock::now();
    for (;;) {
        const std::size_t got = poll();
        const auto now = Clock::now();
        if (got) {
            o.delivered += got;
            last = now;
            quietSince = now;
        } else if (!sending.load() && now - quietSince > std::chrono::milliseconds(300)) {
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        if (o.delivered >= count && !sending.load()) break;
    }
    sender.join();
    o.seconds = std::chrono::duration<double>(last - start).count();
    return o;
}

Outcome runOurs(std::size_t count, double rate) {
    ofxOscReceiver receiver;
    if (!receiver.setup(0)) {
        std::fprintf(stderr, "receiver: %s\n", receiver.getLastError().c_str());
        std::exit(1);
    }
    return runAndCount(receiver.getPort(), count, rate, [&] {
        std::size_t n = 0;
        while (receiver.hasWaitingMessages()) {
            ofxOscMessage m;
            receiver.getNextMessage(m);
            n += m.getNumArgs() == 1 && m.getArgType(0) == 'i';
        }
        return n;
    });
}

// The ceiling: a bare recvmmsg loop on a thread that counts datagrams and does nothing else.
Outcome runBare(std::size_t count, double rate) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int request = ofxOscReceiver::kReceiveBufferRequest;
    if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &request, sizeof request) != 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &request, sizeof request);
    const timeval tick{0, 20000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tick, sizeof tick);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    std::atomic<std::size_t> got{0};
    std::atomic<bool> done{false};
    std::thread reader([&] {
        constexpr unsigned kBatch = 64;
        static unsigned char room[kBatch][2048];
        mmsghdr headers[kBatch];
        iovec slices[kBatch];
        while (!done.load()) {
            for (unsigned i = 0; i < kBatch; ++i) {
                slices[i] = {room[i], sizeof room[i]};
                headers[i] = {};
                headers[i].msg_hdr.msg_iov = &slices[i];
                headers[i].msg_hdr.msg_iovlen = 1;
            }
            const int r = ::recvmmsg(fd, headers, kBatch, MSG_WAITFORONE, nullptr);
            if (r > 0) got.fetch_add(static_cast<std::size_t>(r), std::memory_order_relaxed);
        }
    });
    std::size_t seen = 0;
    Outcome o = runAndCount(ntohs(a.sin_port), count, rate, [&] {
        const std::size_t now = got.load(std::memory_order_relaxed);
        const std::size_t d = now - seen;
        seen = now;
        return d;
    });
    done.store(true);
    reader.join();
    ::close(fd);
    return o;
}

std::atomic<std::size_t> loDelivered{0};

int loHandler(const char*, const char* types, lo_arg**, int argc, lo_message, void*) {
    if (argc == 1 && types[0] == 'i') loDelivered.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

void loError(int, const char*, const char*) {}

Outcome runLiblo(std::size_t count, double rate) {
    loDelivered.store(0);
    lo_server_thread st = lo_server_thread_new(nullptr, loError);
    if (!st) {
        std::fprintf(stderr, "liblo: no server\n");
        std::exit(1);
    }
    // The same buffer request as our receiver, so the figures compare the receive loops.
    const int fd = lo_server_get_socket_fd(lo_server_thread_get_server(st));
    const int request = ofxOscReceiver::kReceiveBufferRequest;
    if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &request, sizeof request) != 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &request, sizeof request);
    lo_server_thread_add_method(st, nullptr, nullptr, loHandler, nullptr);
    lo_server_thread_start(st);
    std::size_t seen = 0;
    Outcome o = runAndCount(lo_server_thread_get_port(st), count, rate, [&] {
        const std::size_t now = loDelivered.load(std::memory_order_relaxed);
        const std::size_t n = now - seen;
        seen = now;
        return n;
    });
    lo_server_thread_stop(st);
    lo_server_thread_free(st);
    return o;
}

void report(const char* who, const char* rateText, std::size_t count, const Outcome& o) {
    std::printf("%-8s %-10s sent %10.0f/s  delivered %8zu  lost %8zu  %10.0f delivered/s\n", who, rateText,
                o.sendSeconds > 0 ? count / o.sendSeconds : 0.0, o.delivered, count - o.delivered,
                o.seconds > 0 ? o.delivered / o.seconds : 0.0);
    std::fflush(stdout);
}

void parserCost() {
    const std::vector<unsigned char> datagram = benchMessage(7);
    std::vector<ofxOscMessage> out;
    out.reserve(1);
    constexpr int kRuns = 5'000'000;
    const auto start = Clock::now();
    std::size_t sum = 0;
    for (int i = 0; i < kRuns; ++i) {
        out.clear();
        ofxOscParseDatagram(datagram.data(), datagram.size(), out);
        sum += static_cast<std::size_t>(out[0].getArgAsInt32(0));
    }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kRuns;
    std::printf("parser   one 16-byte message into an ofxOscMessage: %.1f ns per message (check %zu)\n", ns, sum);
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1'000'000;
    ofSetLogLevel(OF_LOG_VERBOSE);  // shows the receive buffer granted
    {
        ofxOscReceiver probe;
        probe.setup(0);
        std::printf("receive buffer granted: %d bytes\n", probe.getReceiveBufferSize());
    }
    ofSetLogLevel(OF_LOG_WARNING);
    std::printf("%zu messages of 16 bytes per run, to 127.0.0.1\n", count);
    std::vector<double> rates = {100'000, 300'000, 1'000'000, 0};
    if (argc > 2) rates.clear();
    for (int i = 2; i < argc; ++i) rates.push_back(std::strtod(argv[i], nullptr));
    for (double rate : rates) {
        const std::string text = rate > 0 ? std::to_string(static_cast<long>(rate)) + "/s" : "unpaced";
        report("bare", text.c_str(), count, runBare(count, rate));
        report("vexlo", text.c_str(), count, runOurs(count, rate));
        report("liblo", text.c_str(), count, runLiblo(count, rate));
    }
    parserCost();
    return 0;
}
