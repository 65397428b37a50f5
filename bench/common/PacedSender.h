// Paced UDP senders for the intake benchmarks: copies of one datagram to 127.0.0.1 in batches of 16 by
// sendmmsg, each batch due at its share of a rate, from one thread or from several at once. Any thread;
// each call uses its own socket.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace vexlo_bench {

// Leaves every datagram as it is.
struct SameDatagram {
    void operator()(std::uint8_t*, std::size_t) const {}
};

// Sends `count` copies of `datagram` from one socket to 127.0.0.1:port in batches of 16, each batch due at
// its share of `rate` a second (0: as fast as the socket takes them). The wait is a busy one: a sleep is
// far coarser than a batch at these rates. stamp(bytes, k) may change the copy for the k-th datagram (k
// from 0) before it goes.
template <typename Stamp = SameDatagram>
void sendPaced(int port, const std::vector<std::uint8_t>& datagram, std::size_t count, double rate, Stamp stamp = {}) {
    using Clock = std::chrono::steady_clock;
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int sendBuffer = 4 * 1024 * 1024;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    constexpr unsigned kBatch = 16;
    std::vector<std::vector<std::uint8_t>> payloads(kBatch, datagram);
    mmsghdr headers[kBatch];
    iovec slices[kBatch];
    for (unsigned i = 0; i < kBatch; ++i) {
        slices[i] = {payloads[i].data(), payloads[i].size()};
        headers[i] = {};
        headers[i].msg_hdr.msg_name = &to;
        headers[i].msg_hdr.msg_namelen = sizeof to;
        headers[i].msg_hdr.msg_iov = &slices[i];
        headers[i].msg_hdr.msg_iovlen = 1;
    }
    const auto start = Clock::now();
    for (std::size_t sent = 0; sent < count;) {
        const unsigned n = static_cast<unsigned>(std::min<std::size_t>(kBatch, count - sent));
        if (rate > 0) {
            const auto due =
                start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(sent / rate));
            while (Clock::now() < due) {
            }
        }
        for (unsigned i = 0; i < n; ++i) stamp(payloads[i].data(), sent + i);
        const int done = ::sendmmsg(fd, headers, n, 0);
        if (done > 0) sent += static_cast<std::size_t>(done);
    }
    ::close(fd);
}

// The same from `threads` threads at once, each with its share of `count` and of `rate`; returns when all
// have sent theirs. (One thread cannot reach a million a second over loopback: the send runs the receive
// path too.)
template <typename Stamp = SameDatagram>
void sendPacedFromThreads(unsigned threads, int port, const std::vector<std::uint8_t>& datagram, std::size_t count,
                          double rate, Stamp stamp = {}) {
    std::vector<std::thread> senders;
    for (unsigned s = 0; s < threads; ++s) {
        const std::size_t share = count / threads + (s < count % threads ? 1 : 0);
        senders.emplace_back([=, &datagram] { sendPaced(port, datagram, share, rate / threads, stamp); });
    }
    for (std::thread& t : senders) t.join();
}

}  // namespace vexlo_bench
