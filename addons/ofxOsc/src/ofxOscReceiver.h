// The OSC receiver: a UDP socket on every local IPv4 address, one listener thread that receives datagrams
// in batches, parses them and appends their messages to a bounded queue, and a non-blocking way to take
// them. What the listener logs about a sender's datagrams is bounded too: ill-formed datagrams get a few
// lines a second and a summary, and no datagram writes more than kLogBytesPerDatagram of log.
// setup, stop, the destructor and the getters belong to the thread that owns the receiver (the main
// thread); the listener thread touches only the socket, the wake-up fd and the shared queue.
#pragma once

#include "ofxOscMessage.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ofxOscReceiver {
public:
    ofxOscReceiver() = default;
    ~ofxOscReceiver();  // wakes and joins the listener thread, closes the socket, drops what is queued

    ofxOscReceiver(const ofxOscReceiver&) = delete;
    ofxOscReceiver& operator=(const ofxOscReceiver&) = delete;

    // Binds UDP `port` (0 picks a free one) on every local IPv4 address with address and port reuse and a
    // receive buffer of several MiB, and starts listening. A receiver already listening stops first.
    // On failure logs the reason, keeps it for getLastError() and returns false.
    bool setup(int port);

    // Ends reception: the thread has ended and the socket is closed when this returns; queued messages
    // are dropped. Safe to call when not listening.
    void stop();

    bool isListening() const { return socket_ >= 0; }
    int getPort() const { return port_; }  // the bound port, 0 when not listening
    // Why the last setup failed, such as "unable to bind udp socket on port 8338: Address already in use";
    // empty after a successful setup.
    const std::string& getLastError() const { return lastError_; }
    // The receive buffer the system granted, in bytes (the kernel counts its overhead in it too).
    int getReceiveBufferSize() const { return receiveBufferBytes_; }

    // True while at least one message is waiting. Never blocks on the listener.
    bool hasWaitingMessages();
    // Moves the oldest waiting message into `message`; false when none is waiting. Never blocks on the
    // listener. Must be called from one thread only (the owner's). A message taken asks the runner to
    // draw (ofRequestDraw), since what is made of it may change the picture.
    bool getNextMessage(ofxOscMessage& message);

    // Receive buffer asked for at setup, in bytes. The system doubles it for its overhead, and a small
    // datagram takes about 830 bytes of it on loopback, so this holds about 80,000 small datagrams: a
    // tenth of a second at a million a second, where one listener thread takes in about 600,000 a second
    // on a busy machine (bench/run: the running viewer's intake). The memory is taken only while
    // datagrams wait. Without the right to force it the system's cap applies (net.core.rmem_max).
    static constexpr int kReceiveBufferRequest = 32 * 1024 * 1024;

    // The queue's bounds, over both halves. The count holds more than two seconds of small messages at
    // the loopback ceiling that bench/run measures (about a million a second); the bytes (queuedBytes)
    // keep large messages from passing the count's memory. A message that finds the queue full is
    // dropped and counted, and "dropped N messages: queue full" is logged at most once a second.
    static constexpr std::size_t kMaxQueuedMessages = std::size_t{1} << 21;  // 2,097,152
    static constexpr std::size_t kMaxQueuedBytes = std::size_t{512} << 20;   // 512 MiB
    // A queue half that grew past this many messages is released once drained, so that a flood's
    // memory goes back to the system.
    static constexpr std::size_t kKeptCapacity = 65536;
    // Log text that one datagram may cause (its nil and array-marker lines); one line counts the rest.
    static constexpr std::size_t kLogBytesPerDatagram = 65536;
    // Lines a second about ill-formed datagrams; one line a second counts the others.
    static constexpr unsigned kIllFormedLinesPerSecond = 10;

    // Other bounds than kMaxQueuedMessages and kMaxQueuedBytes, for tests; call before setup.
    void setQueueLimits(std::size_t messages, std::size_t bytes) {
        maxQueuedMessages_ = messages;
        maxQueuedBytes_ = bytes;
    }

    // The memory a queued message takes, as the bounds count it.
    static std::size_t queuedBytes(const ofxOscMessage& message);
    // Messages dropped because the queue was full, since setup. Any thread.
    std::uint64_t getDroppedMessageCount() const { return dropped_.load(std::memory_order_relaxed); }

private:
    void listen();
    // The taker's side: takes the whole shared queue in one lock when the local one is empty.
    bool refill();

    int socket_ = -1;  // the UDP socket, -1 when not listening
    int wakeFd_ = -1;  // eventfd that tells the listener to end
    int port_ = 0;
    int receiveBufferBytes_ = 0;
    std::string lastError_;
    std::atomic<bool> stopping_{false};
    std::thread listener_;

    // The queue in two halves that trade places: the listener appends to shared_ under queueMutex_; the
    // owner swaps the whole of it into taken_ when taken_ is used up and reads taken_ in order. Both keep
    // their capacity up to kKeptCapacity, so in steady state the queue allocates nothing.
    std::mutex queueMutex_;
    std::vector<ofxOscMessage> shared_;
    std::vector<ofxOscMessage> taken_;
    std::size_t takenNext_ = 0;       // the oldest message of taken_ not yet handed out
    std::size_t takenNextBytes_ = 0;  // queuedBytes of the messages of taken_ handed out
    // Under queueMutex_: what shared_ holds, and what taken_ held when it was taken.
    std::size_t sharedBytes_ = 0;
    std::size_t takenCount_ = 0;
    std::size_t takenBytes_ = 0;
    // How much of taken_ the owner has handed out, for the listener's count of what is queued; reset
    // under queueMutex_ at each refill.
    std::atomic<std::size_t> takenDone_{0};
    std::atomic<std::size_t> takenDoneBytes_{0};
    std::atomic<std::uint64_t> dropped_{0};
    std::size_t maxQueuedMessages_ = kMaxQueuedMessages;
    std::size_t maxQueuedBytes_ = kMaxQueuedBytes;
};
