// The receiver on real sockets on 127.0.0.1: order, bundles, bad datagrams, large datagrams, teardown,
// shared ports and failed setup.
#include "ofLog.h"
#include "ofxOscReceiver.h"
#include "osc_bytes.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Keeps log lines in memory so that tests can count them. The receiver logs from its listener
// thread while the test thread reads, so both methods take the mutex.
class CapturingChannel : public ofBaseLoggerChannel {
public:
    void log(ofLogLevel level, const std::string& module, const std::string& message) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // Module and text are joined as "module: text", the form the tests search for, as in
        // "ofxOscReceiver: dropped ...".
        lines_.push_back({level, module + ": " + message});
    }
    // Returns a copy made under the lock, so a caller can loop over it while further lines come
    // in. Each call is a snapshot: tests that wait for a line have to call again.
    std::vector<std::pair<ofLogLevel, std::string>> lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<ofLogLevel, std::string>> lines_;
};

// A UDP socket that sends to 127.0.0.1.
class Sender {
public:
    // Binding with port 0 makes the system assign a port at once, so `port()` is known before
    // anything is sent and stays the same for all datagrams of this sender.
    Sender() : fd_(::socket(AF_INET, SOCK_DGRAM, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    ~Sender() { ::close(fd_); }
    // Returns void because gtest's fatal ASSERT macros need that. A failed ASSERT leaves only this
    // function, so the calling test runs on and then misses the message.
    void send(int port, const OscBytes& b) const {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        // UDP sends a datagram whole or not at all; one above the size limit makes `sendto` return
        // -1, which fails here rather than as a timeout later.
        ASSERT_EQ(::sendto(fd_, b.get().data(), b.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
                  static_cast<ssize_t>(b.size()));
    }
    // Asks the system for the port it assigned, for comparison with the remote port the receiver
    // reports.
    int port() const {
        sockaddr_in a{};
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        return ntohs(a.sin_port);
    }

private:
    int fd_;
};

// A message with one integer, which the tests use as a sequence number.
OscBytes numbered(const std::string& address, int n) { return OscBytes().str(address).str(",i").i32(n); }

// Takes messages until `count` have arrived or five seconds have passed.
std::vector<ofxOscMessage> collect(ofxOscReceiver& r, std::size_t count) {
    std::vector<ofxOscMessage> got;
    // The steady clock isn't moved by changes to the system time, so the wait can't be cut short
    // or stretched.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
        // Drains everything that is waiting, so the result may exceed `count`; at the deadline it
        // may fall short. Callers therefore check the exact size, which exposes surplus messages
        // as well as lost ones.
        while (r.hasWaitingMessages()) {
            ofxOscMessage m;
            // The calling thread is the only one that takes messages, so one that was reported as
            // waiting must still be there.
            EXPECT_TRUE(r.getNextMessage(m));
            got.push_back(std::move(m));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return got;
}

// Gives each test a listening receiver, a sender and a log of its own.
class OscReceiver : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = ofGetLoggerChannel();
        // Installed before `setup`, so lines logged while the socket is opened are captured too.
        ofSetLoggerChannel(channel_);
        // Port 0 lets the system choose a free port, so tests running side by side don't collide.
        // `getPort` must then give the real number, not 0.
        ASSERT_TRUE(receiver_.setup(0)) << receiver_.getLastError();
        port_ = receiver_.getPort();
        ASSERT_GT(port_, 0);
    }
    void TearDown() override {
        // Stopped before the earlier logger returns, so what the receiver logs up to that point
        // still goes to the capturing channel.
        receiver_.stop();
        ofSetLoggerChannel(previous_);
    }
    // Counts lines at error level only, and a line once however often the text occurs in it.
    // Callers can thus check both that something was logged and that it wasn't repeated.
    std::size_t errorLinesContaining(const std::string& text) {
        std::size_t n = 0;
        for (const auto& line : channel_->lines())
            if (line.first == OF_LOG_ERROR && line.second.find(text) != std::string::npos) ++n;
        return n;
    }

    // Shared because the global logger holds the channel too. Being declared before `receiver_`,
    // it is destroyed after it.
    std::shared_ptr<CapturingChannel> channel_ = std::make_shared<CapturingChannel>();
    std::shared_ptr<ofBaseLoggerChannel> previous_;
    ofxOscReceiver receiver_;
    int port_ = 0;
    Sender sender_;
};

// All 200 come from one socket, so the integer in each must match its position; a gap or a swap
// fails at the first wrong index.
TEST_F(OscReceiver, MessagesArriveInOrderWithTheirSender) {
    const int count = 200;
    for (int i = 0; i < count; ++i) sender_.send(port_, numbered("/seq", i));
    const auto got = collect(receiver_, count);
    ASSERT_EQ(got.size(), std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const ofxOscMessage& m = got[static_cast<std::size_t>(i)];
        EXPECT_EQ(m.getAddress(), "/seq");
        ASSERT_EQ(m.getNumArgs(), 1);
        EXPECT_EQ(m.getArgAsInt32(0), i);
        EXPECT_EQ(m.getRemoteHost(), "127.0.0.1");
        EXPECT_EQ(m.getRemotePort(), sender_.port());
    }
    ofxOscMessage none;
    // With the queue drained, both ways of asking must report that nothing is left, without
    // waiting for more.
    EXPECT_FALSE(receiver_.hasWaitingMessages());
    EXPECT_FALSE(receiver_.getNextMessage(none));
}

TEST_F(OscReceiver, BundleOfThreeArrivesAsThreeInOrder) {
    sender_.send(port_, OscBytes()
                            .bundleHeader()
                            .element(numbered("/b/1", 1))
                            .element(numbered("/b/2", 2))
                            .element(numbered("/b/3", 3)));
    const auto got = collect(receiver_, 3);
    ASSERT_EQ(got.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(got[static_cast<std::size_t>(i)].getAddress(), "/b/" + std::to_string(i + 1));
        EXPECT_EQ(got[static_cast<std::size_t>(i)].getArgAsInt32(0), i + 1);
    }
}

// The first bad datagram claims a blob of 4096 bytes with 4 present. The second has a good element
// before a size of 400 that runs past the end, so "/in/bundle" must vanish along with its bundle.
TEST_F(OscReceiver, MalformedDatagramIsDroppedWithOneLineAndLosesNoNeighbour) {
    sender_.send(port_, numbered("/good", 1));
    sender_.send(port_, OscBytes().str("/bad").str(",b").i32(4096).i32(0));  // blob past the end
    sender_.send(port_, OscBytes().bundleHeader().element(numbered("/in/bundle", 9)).i32(400));
    sender_.send(port_, numbered("/good", 2));
    // The second good message was sent last, so once it arrives both bad ones have been dealt with
    // and their log lines can be counted.
    const auto got = collect(receiver_, 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].getArgAsInt32(0), 1);
    EXPECT_EQ(got[1].getArgAsInt32(0), 2);
    EXPECT_EQ(errorLinesContaining("dropped datagram"), 2u);
    // Both drops name the sender, but only the first is about a blob; this count shows that each
    // line gives its own reason.
    EXPECT_EQ(errorLinesContaining("blob size negative or past the end"), 1u);
    EXPECT_EQ(errorLinesContaining("from 127.0.0.1:" + std::to_string(sender_.port())), 2u);
}

// One line is logged per marker: one for the nil in "/n", two for the brackets of "/arr". The
// counts are read as soon as the messages arrive, so this holds only if the lines are written
// before the messages are queued.
TEST_F(OscReceiver, NilAndArrayMarkersAreLoggedAndLeftOut) {
    sender_.send(port_, OscBytes().str("/n").str(",fNf").f32(1.5f).f32(2.5f));
    sender_.send(port_, OscBytes().str("/arr").str(",[ff]").f32(1).f32(2));
    const auto got = collect(receiver_, 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].getNumArgs(), 2);
    // The nil takes no slot, so 2.5 is argument 1 although its tag stands third.
    EXPECT_EQ(got[0].getArgAsFloat(1), 2.5f);
    EXPECT_EQ(got[1].getNumArgs(), 2);
    EXPECT_EQ(
        errorLinesContaining("ofxOscReceiver: ProcessMessage: argument in message /n is not an int, float, or string"),
        1u);
    EXPECT_EQ(errorLinesContaining(
                  "ofxOscReceiver: ProcessMessage: argument in message /arr is not an int, float, or string"),
              2u);
}

TEST_F(OscReceiver, AddressBytesInLogLinesAreEscaped) {
    // Holds three bytes outside printable ASCII, 0x1B, 0x07 and 0xFF, which must appear as \x1B,
    // \x07 and \xFF. The tilde, the space and the backslash are printable and stay as they are,
    // the backslash undoubled.
    sender_.send(port_, OscBytes().str(std::string("/x\x1b]0;t\x07\xff~ \\")).str(",N"));
    ASSERT_EQ(collect(receiver_, 1).size(), 1u);
    EXPECT_EQ(errorLinesContaining("ofxOscReceiver: ProcessMessage: argument in message /x\\x1B]0;t\\x07\\xFF~ \\ is "
                                   "not an int, float, or string"),
              1u);
    // No captured line may hold a raw control or high byte. `unsigned char` makes 0xFF compare as
    // 255 instead of a negative number.
    for (const auto& line : channel_->lines())
        for (unsigned char c : line.second) EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << line.second;
}

// One datagram of a 30,000-byte address and 1,000 nil markers: two lines fit in the datagram's 64 KiB of
// log, one more line counts the 998 left out.
TEST_F(OscReceiver, OneDatagramWritesAtMostItsShareOfLog) {
    // Each line repeats the address, so a datagram of about 31,000 bytes could ask for a thousand
    // lines of 30,000 bytes. Two such lines stay below 65,536 bytes and a third would pass it.
    sender_.send(port_, OscBytes().str("/" + std::string(29999, 'a')).str("," + std::string(1000, 'N')));
    ASSERT_EQ(collect(receiver_, 1).size(), 1u);
    EXPECT_EQ(errorLinesContaining("is not an int, float, or string"), 2u);
    EXPECT_EQ(errorLinesContaining("left out 998 more lines about nil or array arguments"), 1u);
    std::size_t bytes = 0;
    // Adds 12 bytes to each line's text. The allowance of 200 in the check below is far smaller
    // than an address, so a third long line would still fail.
    for (const auto& line : channel_->lines()) bytes += line.second.size() + 12;
    EXPECT_LE(bytes, ofxOscReceiver::kLogBytesPerDatagram + 200);
}

// 100 ill-formed datagrams at once: a few lines, then one line that counts the rest once the second is over.
TEST_F(OscReceiver, IllFormedDatagramsAreLoggedAFewASecond) {
    for (int i = 0; i < 100; ++i) sender_.send(port_, OscBytes().str("/bad").str(",b").i32(4096).i32(0));
    // Sent last, so its arrival shows that the hundred bad datagrams have been read.
    sender_.send(port_, numbered("/good", 1));
    ASSERT_EQ(collect(receiver_, 1).size(), 1u);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The summary is due only when the second is over, after the good message has arrived, so it
    // has to be waited for separately.
    while (errorLinesContaining("more ill-formed datagrams") == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // "dropped datagram of" matches the single lines but not the summary, which has a number after
    // "dropped". Single lines and summary together must account for all 100.
    const std::size_t each = errorLinesContaining("dropped datagram of");
    EXPECT_EQ(each, ofxOscReceiver::kIllFormedLinesPerSecond);
    EXPECT_EQ(
        errorLinesContaining("dropped " + std::to_string(100 - each) + " more ill-formed datagrams in the last second"),
        1u);
}

TEST(OscReceiverQueue, FullQueueDropsAndCountsThenTakesMessagesAgain) {
    auto channel = std::make_shared<CapturingChannel>();
    auto previous = ofGetLoggerChannel();
    ofSetLoggerChannel(channel);
    ofxOscReceiver receiver;
    // The byte bound of 1 GiB is out of reach, so only the limit of 100 messages acts. The limits
    // are set before `setup`, so they hold from the first datagram.
    receiver.setQueueLimits(100, std::size_t{1} << 30);
    ASSERT_TRUE(receiver.setup(0));
    Sender sender;
    // Nothing is taken while these arrive: the first 100 fill the queue and the other 200 are
    // dropped.
    for (int i = 0; i < 300; ++i) sender.send(receiver.getPort(), numbered("/q", i));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (receiver.getDroppedMessageCount() < 200 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The loop ends at 200 or more, so equality is checked separately to catch drops beyond the
    // expected number.
    EXPECT_EQ(receiver.getDroppedMessageCount(), 200u);
    // The oldest stay, in order; the queue takes messages again once drained.
    const auto got = collect(receiver, 100);
    ASSERT_EQ(got.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(got[static_cast<std::size_t>(i)].getArgAsInt32(0), i);
    // 1000 lies outside the 0 to 299 sent before, so a leftover of the first batch can't pass for
    // it.
    sender.send(receiver.getPort(), numbered("/q", 1000));
    const auto later = collect(receiver, 1);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].getArgAsInt32(0), 1000);
    // The drops are logged at most once a second: the first at once, the rest a second later.
    auto logged = [&] {
        std::vector<std::string> out;
        for (const auto& line : channel->lines())
            if (line.second.find("messages: queue full") != std::string::npos) out.push_back(line.second);
        return out;
    };
    const auto logDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (logged().size() < 2 && std::chrono::steady_clock::now() < logDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Stopped before the lines are read for the last time, so the listener can't add one between
    // the count and the sum.
    receiver.stop();
    const auto lines = logged();
    ASSERT_EQ(lines.size(), 2u);
    unsigned long sum = 0;
    for (const auto& line : lines) {
        unsigned long n = 0;
        // `sscanf` returns 1 only if the line starts with this text and a number follows. How the
        // 200 drops divide between the two lines depends on timing, 1 and 199 for instance, so
        // only their sum is fixed.
        ASSERT_EQ(std::sscanf(line.c_str(), "ofxOscReceiver: dropped %lu messages: queue full", &n), 1) << line;
        sum += n;
    }
    EXPECT_EQ(sum, 200u);
    ofSetLoggerChannel(previous);
}

// A queue bounded in bytes: large messages stop at the byte bound long before the count.
TEST(OscReceiverQueue, ByteBoundStopsLargeMessages) {
    ofxOscReceiver receiver;
    auto channel = std::make_shared<CapturingChannel>();
    auto previous = ofGetLoggerChannel();
    ofSetLoggerChannel(channel);
    const OscBytes big = OscBytes().str("/big").str(",b").i32(32000).bytes(std::vector<std::uint8_t>(32000, 1));
    // Ten blobs make 320,000 of the 330,000 bytes allowed, which leaves room for what else is
    // counted per message; an eleventh would need 352,000. The bound of 1,000 messages is never
    // reached, so the ten drops come from the bytes alone.
    receiver.setQueueLimits(1000, 10 * 33000);
    ASSERT_TRUE(receiver.setup(0));
    Sender sender;
    for (int i = 0; i < 20; ++i) sender.send(receiver.getPort(), big);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (receiver.getDroppedMessageCount() < 10 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(collect(receiver, 10).size(), 10u);
    EXPECT_EQ(receiver.getDroppedMessageCount(), 10u);
    receiver.stop();
    ofSetLoggerChannel(previous);
}

TEST_F(OscReceiver, LargeDatagramArrivesWhole) {
    // 64,984 is a multiple of four, so the blob needs no padding and the datagram comes to 65,000
    // bytes.
    std::vector<std::uint8_t> blob(65000 - 16);  // "/big" 4, ",b" 4, size 4 ... total 65000 bytes with blob
    // Since 7 is odd, the pattern runs through all 256 byte values before it repeats, so a shifted
    // or missing piece changes the comparison.
    for (std::size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<std::uint8_t>(i * 7 + 1);
    OscBytes b = OscBytes().str("/big").str(",b").i32(static_cast<std::int32_t>(blob.size())).bytes(blob);
    ASSERT_EQ(b.size() % 4, 0u);
    ASSERT_LE(b.size(), 65000u);
    sender_.send(port_, b);
    const auto got = collect(receiver_, 1);
    ASSERT_EQ(got.size(), 1u);
    const auto received = got[0].getArgAsBlob(0);
    EXPECT_EQ(received.size(), blob.size());
    // Compared inside EXPECT_TRUE, so a mismatch doesn't print both blobs in full.
    EXPECT_TRUE(received == std::vector<unsigned char>(blob.begin(), blob.end()));
}

// The deepest nesting the largest datagram holds (20 bytes a level) is delivered by the listener thread,
// with the bundle's messages in order on either side of it.
TEST_F(OscReceiver, DeepestNestedBundleArrives) {
    // The inner part takes 3,271 × 20 + 16 = 65,436 bytes. The outer header adds 16, the inner
    // part's size field 4, and "/first" and "/last" 20 each with their sizes: 65,496, which leaves
    // 11 bytes, too few for another level.
    const int depth = 3271;
    const OscBytes inner = OscBytes::nestedBundles(numbered("/deep", 0), depth);
    const OscBytes b =
        OscBytes().bundleHeader().element(numbered("/first", 1)).element(inner).element(numbered("/last", 2));
    ASSERT_LE(b.size(), 65507u);
    ASSERT_GT(b.size() + 20, 65507u) << "one more level would not fit";
    sender_.send(port_, b);
    const auto got = collect(receiver_, 3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].getAddress(), "/first");
    EXPECT_EQ(got[1].getAddress(), "/deep");
    EXPECT_EQ(got[2].getAddress(), "/last");
    // Covers datagrams rejected as ill formed as well as messages lost to a full queue, as both
    // log lines contain "dropped".
    EXPECT_EQ(errorLinesContaining("dropped"), 0u);
}

TEST_F(OscReceiver, DestructorReturnsWithMessagesStillQueued) {
    // A receiver of its own, held by pointer, so that the test chooses the moment of destruction.
    auto other = std::make_unique<ofxOscReceiver>();
    ASSERT_TRUE(other->setup(0));
    for (int i = 0; i < 500; ++i) sender_.send(other->getPort(), numbered("/q", i));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits only for the first message, so the destructor may run while others are still arriving,
    // and none is ever taken.
    while (!other->hasWaitingMessages() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(other->hasWaitingMessages());
    other.reset();  // the ctest timeout catches a listener that does not wake
    SUCCEED();
}

// No datagram has been sent when `stop` is called, so the listener has to end without one to wake
// it.
TEST_F(OscReceiver, IdleReceiverStopsAndCanListenAgain) {
    receiver_.stop();
    EXPECT_FALSE(receiver_.isListening());
    ASSERT_TRUE(receiver_.setup(0));
    // Asks for the port again: the second `setup(0)` may have been given another number than
    // `port_`.
    sender_.send(receiver_.getPort(), numbered("/again", 5));
    const auto got = collect(receiver_, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].getArgAsInt32(0), 5);
}

// How the system divides datagrams between the two sockets is left open, so only the total is
// checked. Both queues are polled in turn, each until `getNextMessage` returns false.
TEST_F(OscReceiver, TwoReceiversShareOnePortWithoutLoss) {
    ofxOscReceiver second;
    ASSERT_TRUE(second.setup(port_)) << second.getLastError();
    for (int i = 0; i < 50; ++i) sender_.send(port_, numbered("/shared", i));
    std::size_t total = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (total < 50 && std::chrono::steady_clock::now() < deadline) {
        for (ofxOscReceiver* r : {&receiver_, &second}) {
            ofxOscMessage m;
            while (r->getNextMessage(m)) ++total;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(total, 50u);
}

TEST(OscReceiverSetup, PortHeldWithoutReuseFailsWithTheReason) {
    auto channel = std::make_shared<CapturingChannel>();
    auto previous = ofGetLoggerChannel();
    ofSetLoggerChannel(channel);

    // A plain socket that sets no option for sharing its port. It stays open until the end of the
    // test, so the port can't become free in between.
    const int holder = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t n = sizeof a;
    ::getsockname(holder, reinterpret_cast<sockaddr*>(&a), &n);
    const int port = ntohs(a.sin_port);

    ofxOscReceiver r;
    EXPECT_FALSE(r.setup(port));
    EXPECT_FALSE(r.isListening());
    const std::string expected = "unable to bind udp socket on port " + std::to_string(port) + ": ";
    // `rfind` with position 0 matches only at the start, so this checks the prefix; the system's
    // own text varies and is tested only for being there.
    EXPECT_EQ(r.getLastError().rfind(expected, 0), 0u) << r.getLastError();
    EXPECT_GT(r.getLastError().size(), expected.size()) << "the system's reason follows";
    const auto lines = channel->lines();
    // Read before the second `setup`, so exactly one line is expected, the same text that
    // `getLastError` returns.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, OF_LOG_ERROR);
    EXPECT_EQ(lines[0].second, "ofxOscReceiver: " + r.getLastError());

    // Ports end at 65535. The error must name the range instead of repeating the bind failure, so
    // `getLastError` has to be replaced by each failed attempt.
    EXPECT_FALSE(r.setup(70000));
    EXPECT_NE(r.getLastError().find("out of range"), std::string::npos);
    ofxOscMessage m;
    // After two failed setups the queue can still be asked and simply reports that it is empty.
    EXPECT_FALSE(r.hasWaitingMessages());
    EXPECT_FALSE(r.getNextMessage(m));

    ::close(holder);
    ofSetLoggerChannel(previous);
}

}  // namespace
