// The OSC receiver: a UDP socket on every local IPv4 address, one listener thread that receives datagrams
// in batches, parses them and appends their messages to a queue, and a non-blocking way to take them.
// setup, stop, the destructor and the getters belong to the thread that owns the receiver (the main
// thread); the listener thread touches only the socket, the wake-up fd and the shared queue.
#pragma once

#include "ofxOscMessage.h"

#include <atomic>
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
    // listener. Must be called from one thread only (the owner's).
    bool getNextMessage(ofxOscMessage& message);

    // Receive buffer asked for at setup, in bytes.
    static constexpr int kReceiveBufferRequest = 8 * 1024 * 1024;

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

    // The queue in two halves that trade places: the listener appends to shared_ under queueMutex_ (no
    // bound); the owner swaps the whole of it into taken_ when taken_ is used up and reads taken_ in order.
    // Both keep their capacity, so in steady state the queue allocates nothing.
    std::mutex queueMutex_;
    std::vector<ofxOscMessage> shared_;
    std::vector<ofxOscMessage> taken_;
    std::size_t takenNext_ = 0;  // the oldest message of taken_ not yet handed out
};
