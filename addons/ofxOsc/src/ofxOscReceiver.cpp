// ofxOscReceiver: socket setup, the listener thread's batched receive loop, and the two-sided queue.
#include "ofxOscReceiver.h"

#include "ofLog.h"
#include "ofxOscParser.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

const char* kModule = "ofxOscReceiver";

// Datagrams received per system call, and the room for each: the largest UDP payload fits whole. Each
// datagram's room is two pieces: a small one, packed with the others so that a batch of small datagrams
// stays in cache, and an overflow piece that only a large datagram reaches.
constexpr unsigned kBatch = 64;
constexpr std::size_t kDatagramRoom = 65536;
constexpr std::size_t kSmallRoom = 2048;
constexpr std::size_t kOverflowRoom = kDatagramRoom - kSmallRoom;

std::string errorText(int error) {
    char buffer[256];
    // The GNU form: returns the text, which may or may not live in buffer.
    return strerror_r(error, buffer, sizeof buffer);
}

std::string endpointText(const sockaddr_in& from) {
    char host[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &from.sin_addr, host, sizeof host);
    return std::string(host) + ":" + std::to_string(ntohs(from.sin_port));
}

}  // namespace

ofxOscReceiver::~ofxOscReceiver() { stop(); }

bool ofxOscReceiver::setup(int port) {
    stop();
    lastError_.clear();
    auto failWith = [this](const std::string& text) {
        lastError_ = text;
        ofLogError(kModule) << text;
        if (socket_ >= 0) ::close(socket_);
        if (wakeFd_ >= 0) ::close(wakeFd_);
        socket_ = wakeFd_ = -1;
        port_ = 0;
        return false;
    };

    if (port < 0 || port > 65535) return failWith("unable to bind udp socket: port " + std::to_string(port) + " out of range");

    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) return failWith("unable to create udp socket: " + errorText(errno));

    // Reuse is set before bind so that a second viewer, or a restarted one, can share the port.
    const int on = 1;
    if (::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
        ofLogWarning(kModule) << "could not set address reuse: " << errorText(errno);
    if (::setsockopt(socket_, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0)
        ofLogWarning(kModule) << "could not set port reuse: " << errorText(errno);

    // A small datagram takes under a KiB of buffer, so the default buffer overflows within a fraction of a
    // millisecond of a burst. The forcing option passes the system cap when we may; otherwise the request is
    // capped at the system's maximum without an error, so read back what we got.
    const int request = kReceiveBufferRequest;
    if (::setsockopt(socket_, SOL_SOCKET, SO_RCVBUFFORCE, &request, sizeof request) != 0)
        ::setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &request, sizeof request);
    socklen_t length = sizeof receiveBufferBytes_;
    if (::getsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes_, &length) != 0) receiveBufferBytes_ = 0;
    ofLogVerbose(kModule) << "receive buffer of " << receiveBufferBytes_ << " bytes (asked for " << request << ")";

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return failWith("unable to bind udp socket on port " + std::to_string(port) + ": " + errorText(errno));

    sockaddr_in bound{};
    socklen_t boundLength = sizeof bound;
    if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&bound), &boundLength) == 0)
        port_ = ntohs(bound.sin_port);
    else
        port_ = port;

    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) return failWith("unable to create the listener's wake-up fd: " + errorText(errno));

    stopping_.store(false);
    // std::thread reports a failure to start by throwing; keep it inside this function.
    try {
        listener_ = std::thread([this] { listen(); });
    } catch (const std::system_error& e) {
        return failWith(std::string("unable to start the listener thread: ") + e.what());
    }
    return true;
}

void ofxOscReceiver::stop() {
    if (listener_.joinable()) {
        stopping_.store(true);
        const std::uint64_t one = 1;
        // The eventfd counter cannot overflow from one write, so this write does not fail.
        [[maybe_unused]] ssize_t written = ::write(wakeFd_, &one, sizeof one);
        listener_.join();
    }
    if (socket_ >= 0) ::close(socket_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
    socket_ = wakeFd_ = -1;
    port_ = 0;
    std::lock_guard<std::mutex> lock(queueMutex_);
    shared_.clear();
    taken_.clear();
    takenNext_ = 0;
}

bool ofxOscReceiver::refill() {
    taken_.clear();  // all handed out: only moved-from shells are left
    takenNext_ = 0;
    std::lock_guard<std::mutex> lock(queueMutex_);
    taken_.swap(shared_);  // the listener goes on with the emptied vector and its capacity
    return !taken_.empty();
}

bool ofxOscReceiver::hasWaitingMessages() { return takenNext_ < taken_.size() || refill(); }

bool ofxOscReceiver::getNextMessage(ofxOscMessage& message) {
    if (takenNext_ >= taken_.size() && !refill()) return false;
    message = std::move(taken_[takenNext_++]);
    return true;
}

void ofxOscReceiver::listen() {
    // Left uninitialised: the overflow pieces are touched only by large datagrams.
    std::unique_ptr<unsigned char[]> small(new unsigned char[kBatch * kSmallRoom]);
    std::unique_ptr<unsigned char[]> overflow(new unsigned char[kBatch * kOverflowRoom]);
    std::unique_ptr<unsigned char[]> joined(new unsigned char[kDatagramRoom]);  // one large datagram, whole
    mmsghdr headers[kBatch];
    iovec slices[kBatch][2];
    sockaddr_in senders[kBatch];
    std::vector<ofxOscMessage> batch;
    std::vector<ofxOscSkippedMarkers> skipped;
    batch.reserve(kBatch);

    while (!stopping_.load()) {
        pollfd fds[2] = {{socket_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            ofLogError(kModule) << "listener ends: poll failed: " << errorText(errno);
            return;
        }
        if (fds[1].revents) return;
        if (!(fds[0].revents & (POLLIN | POLLERR))) continue;

        // Drain in batches, one lock per batch, until the socket is empty; only then wait again, so that
        // under load the listener makes one system call per batch rather than a poll and a receive.
        while (!stopping_.load()) {
            for (unsigned i = 0; i < kBatch; ++i) {
                slices[i][0] = {small.get() + i * kSmallRoom, kSmallRoom};
                slices[i][1] = {overflow.get() + i * kOverflowRoom, kOverflowRoom};
                headers[i].msg_hdr = {};
                headers[i].msg_hdr.msg_name = &senders[i];
                headers[i].msg_hdr.msg_namelen = sizeof senders[i];
                headers[i].msg_hdr.msg_iov = slices[i];
                headers[i].msg_hdr.msg_iovlen = 2;
                headers[i].msg_len = 0;
            }
            const int received = ::recvmmsg(socket_, headers, kBatch, MSG_DONTWAIT, nullptr);
            if (received < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) break;
                // An ICMP error from an earlier send surfaces here on some systems; it is not ours.
                if (errno == ECONNREFUSED) continue;
                ofLogError(kModule) << "receive failed: " << errorText(errno);
                break;
            }
            for (int i = 0; i < received; ++i) {
                const sockaddr_in& from = senders[i];
                const std::size_t size = headers[i].msg_len;
                if (headers[i].msg_hdr.msg_flags & MSG_TRUNC) {
                    ofLogError(kModule) << "dropped datagram from " << endpointText(from) << ": larger than "
                                        << kDatagramRoom << " bytes";
                    continue;
                }
                const unsigned char* bytes = small.get() + i * kSmallRoom;
                if (size > kSmallRoom) {
                    std::memcpy(joined.get(), bytes, kSmallRoom);
                    std::memcpy(joined.get() + kSmallRoom, overflow.get() + i * kOverflowRoom, size - kSmallRoom);
                    bytes = joined.get();
                }
                const std::size_t first = batch.size();
                const ofxOscParseResult result = ofxOscParseDatagram(bytes, size, batch, &skipped);
                if (!result.ok()) {
                    ofLogError(kModule) << "dropped datagram of " << size << " bytes from " << endpointText(from)
                                        << ": " << ofxOscParseErrorText(result.error) << " at byte " << result.offset;
                    continue;
                }
                const std::uint32_t host = ntohl(from.sin_addr.s_addr);
                const int port = ntohs(from.sin_port);
                for (std::size_t m = first; m < batch.size(); ++m) batch[m].setRemoteEndpoint(host, port);
            }
            for (const ofxOscSkippedMarkers& s : skipped)
                for (std::uint32_t k = 0; k < s.count; ++k)
                    ofLogError(kModule) << "ProcessMessage: argument in message " << batch[s.message].getAddress()
                                        << " is not an int, float, or string";
            skipped.clear();
            if (!batch.empty()) {
                std::lock_guard<std::mutex> lock(queueMutex_);
                for (ofxOscMessage& m : batch) shared_.push_back(std::move(m));
            }
            batch.clear();
        }
    }
}
