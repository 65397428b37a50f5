// ofxOscReceiver: socket setup, the listener thread's batched receive loop, and the two-sided queue.
#include "ofxOscReceiver.h"

#include "ofLog.h"
#include "ofUtils.h"
#include "ofxOscParser.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <system_error>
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

using Clock = std::chrono::steady_clock;
constexpr auto kSecond = std::chrono::seconds(1);

// The heap bytes of a string beyond the object itself (none while it fits in the object).
std::size_t heapBytes(const std::string& s) { return s.capacity() > 15 ? s.capacity() + 1 : 0; }

// A few lines a second for one kind of event; the events beyond them are counted, and once the second is
// over one line says how many there were. Listener thread only.
class LineLimiter {
public:
    explicit LineLimiter(unsigned perSecond) : perSecond_(perSecond) {}

    // True when this event gets its own line now.
    bool allow(Clock::time_point now) {
        if (now - windowStart_ >= kSecond) {
            summarise();
            windowStart_ = now;
            lines_ = 0;
        }
        if (lines_ < perSecond_) {
            ++lines_;
            return true;
        }
        ++suppressed_;
        return false;
    }
    // Writes the summary once its second is over.
    void tick(Clock::time_point now) {
        if (suppressed_ && now - windowStart_ >= kSecond) summarise();
    }
    // When tick has a summary to write; Clock::time_point::max() when none is due.
    Clock::time_point due() const { return suppressed_ ? windowStart_ + kSecond : Clock::time_point::max(); }

private:
    void summarise() {
        if (!suppressed_) return;
        ofLogError(kModule) << "dropped " << suppressed_ << " more ill-formed datagrams in the last second"
                            << " without a line each";
        suppressed_ = 0;
    }

    unsigned perSecond_;
    Clock::time_point windowStart_{};
    unsigned lines_ = 0;
    std::uint64_t suppressed_ = 0;
};

// One error line per nil and array marker of one datagram, as long as the datagram's log stays within
// ofxOscReceiver::kLogBytesPerDatagram; then one line counts those left out.
void logSkippedMarkers(const std::vector<ofxOscMessage>& batch, const std::vector<ofxOscSkippedMarkers>& skipped) {
    // "[ error ] ofxOscReceiver: " before the text and the newline after it.
    const std::size_t framing = std::strlen("[ error ] ") + std::strlen(kModule) + 2 + 1;
    std::size_t budget = ofxOscReceiver::kLogBytesPerDatagram;
    std::uint64_t leftOut = 0;
    for (const ofxOscSkippedMarkers& s : skipped) {
        if (leftOut) {
            leftOut += s.count;
            continue;
        }
        const std::string line = "ProcessMessage: argument in message " +
                                 ofxOscAddressForLog(batch[s.message].getAddress()) +
                                 " is not an int, float, or string";
        for (std::uint32_t k = 0; k < s.count; ++k) {
            if (leftOut || line.size() + framing > budget) {
                ++leftOut;
                continue;
            }
            budget -= line.size() + framing;
            ofLogError(kModule) << line;
        }
    }
    if (leftOut)
        ofLogError(kModule) << "ProcessMessage: left out " << leftOut << " more lines about nil or array arguments"
                            << " of one datagram (at most " << ofxOscReceiver::kLogBytesPerDatagram
                            << " bytes of log per datagram)";
}

}  // namespace

std::size_t ofxOscReceiver::queuedBytes(const ofxOscMessage& m) {
    const std::size_t args = m.args().size() > ofxOscArgList::kInline ? m.args().size() * sizeof(ofxOscArg) : 0;
    return sizeof(ofxOscMessage) + heapBytes(m.getAddress()) + heapBytes(const_cast<ofxOscMessage&>(m).pool()) + args;
}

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

    if (port < 0 || port > 65535)
        return failWith("unable to bind udp socket: port " + std::to_string(port) + " out of range");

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
    dropped_.store(0);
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
    std::vector<ofxOscMessage>().swap(shared_);
    std::vector<ofxOscMessage>().swap(taken_);
    takenNext_ = takenNextBytes_ = 0;
    sharedBytes_ = takenCount_ = takenBytes_ = 0;
    takenDone_.store(0);
    takenDoneBytes_.store(0);
}

bool ofxOscReceiver::refill() {
    taken_.clear();  // all handed out: only moved-from shells are left
    takenNext_ = takenNextBytes_ = 0;
    // After a flood the half goes back to the system rather than keep a capacity no frame needs.
    if (taken_.capacity() > kKeptCapacity) std::vector<ofxOscMessage>().swap(taken_);
    std::lock_guard<std::mutex> lock(queueMutex_);
    taken_.swap(shared_);  // the listener goes on with the emptied vector and its capacity
    takenCount_ = taken_.size();
    takenBytes_ = sharedBytes_;
    sharedBytes_ = 0;
    takenDone_.store(0, std::memory_order_relaxed);
    takenDoneBytes_.store(0, std::memory_order_relaxed);
    return !taken_.empty();
}

bool ofxOscReceiver::hasWaitingMessages() { return takenNext_ < taken_.size() || refill(); }

bool ofxOscReceiver::getNextMessage(ofxOscMessage& message) {
    if (takenNext_ >= taken_.size() && !refill()) return false;
    ofxOscMessage& next = taken_[takenNext_++];
    takenNextBytes_ += queuedBytes(next);
    message = std::move(next);
    takenDone_.store(takenNext_, std::memory_order_relaxed);
    takenDoneBytes_.store(takenNextBytes_, std::memory_order_relaxed);
    // What the application does with a message may change the picture: the runner draws the frame.
    ofRequestDraw();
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
    LineLimiter illFormed(kIllFormedLinesPerSecond);
    std::uint64_t droppedUnlogged = 0;  // queue-full drops not yet in a log line
    Clock::time_point lastDropLine{};
    auto logDrops = [&](Clock::time_point now) {
        if (droppedUnlogged && now - lastDropLine >= kSecond) {
            ofLogError(kModule) << "dropped " << droppedUnlogged << " messages: queue full";
            droppedUnlogged = 0;
            lastDropLine = now;
        }
    };

    while (!stopping_.load()) {
        // Wake for the next summary line when one is waiting, else only for a datagram or the end.
        int timeoutMs = -1;
        const Clock::time_point due =
            std::min(illFormed.due(), droppedUnlogged ? lastDropLine + kSecond : Clock::time_point::max());
        if (due != Clock::time_point::max()) {
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
            timeoutMs = static_cast<int>(std::max<long long>(1, std::min<long long>(wait + 1, 1000)));
        }
        pollfd fds[2] = {{socket_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeoutMs);
        if (ready < 0) {
            if (errno == EINTR) continue;
            ofLogError(kModule) << "listener ends: poll failed: " << errorText(errno);
            return;
        }
        if (fds[1].revents) return;
        const Clock::time_point woke = Clock::now();
        illFormed.tick(woke);
        logDrops(woke);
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
            const Clock::time_point now = Clock::now();
            for (int i = 0; i < received; ++i) {
                const sockaddr_in& from = senders[i];
                const std::size_t size = headers[i].msg_len;
                if (headers[i].msg_hdr.msg_flags & MSG_TRUNC) {
                    if (illFormed.allow(now))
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
                    if (illFormed.allow(now))
                        ofLogError(kModule)
                            << "dropped datagram of " << size << " bytes from " << endpointText(from) << ": "
                            << ofxOscParseErrorText(result.error) << " at byte " << result.offset;
                    continue;
                }
                if (!skipped.empty()) {
                    logSkippedMarkers(batch, skipped);
                    skipped.clear();
                }
                const std::uint32_t host = ntohl(from.sin_addr.s_addr);
                const int port = ntohs(from.sin_port);
                for (std::size_t m = first; m < batch.size(); ++m) batch[m].setRemoteEndpoint(host, port);
            }
            if (!batch.empty()) {
                std::uint64_t droppedNow = 0;
                {
                    std::lock_guard<std::mutex> lock(queueMutex_);
                    std::size_t count = shared_.size() + takenCount_ - takenDone_.load(std::memory_order_relaxed);
                    std::size_t bytes = sharedBytes_ + takenBytes_ - takenDoneBytes_.load(std::memory_order_relaxed);
                    for (ofxOscMessage& m : batch) {
                        const std::size_t b = queuedBytes(m);
                        if (count >= maxQueuedMessages_ || bytes + b > maxQueuedBytes_) {
                            ++droppedNow;
                            continue;
                        }
                        shared_.push_back(std::move(m));
                        sharedBytes_ += b;
                        bytes += b;
                        ++count;
                    }
                }
                if (droppedNow) {
                    dropped_.fetch_add(droppedNow, std::memory_order_relaxed);
                    droppedUnlogged += droppedNow;
                }
            }
            batch.clear();
            illFormed.tick(now);
            logDrops(now);
        }
    }
}
