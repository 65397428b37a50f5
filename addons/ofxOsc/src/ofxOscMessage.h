// One OSC message: its address, its typed arguments and the sender's IPv4 address and port.
// A plain value type: safe to use from one thread at a time; the receiver builds messages on its listener
// thread and hands them to the main thread by moving them through its queue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One argument. Numbers live in the union; strings and blobs live in the owning message's byte pool, so a
// message needs at most one allocation for its string and blob bytes.
struct ofxOscArg {
    char type = 0;           // the OSC type tag: i h f d s S c m T F I b t r
    std::uint32_t pos = 0;   // strings and blobs: offset of the bytes in the message's pool
    std::uint32_t size = 0;  // strings and blobs: number of bytes (a string without its NUL)
    union {
        std::int32_t i32;
        std::int64_t i64;
        float f32;
        double f64;
        std::uint32_t u32;  // 'm' MIDI bytes (port, status, data1, data2), 'r' RGBA, 'c' character code
        std::uint64_t u64;  // 't' time tag
    } value{};
};

// A message's arguments: the first few live inside the list, so that a typical message costs no allocation
// for them (the listener builds a million a second). Invariant: heap_ is either empty or holds all size_.
class ofxOscArgList {
public:
    static constexpr std::size_t kInline = 4;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() {
        size_ = 0;
        heap_.clear();
    }
    void reserve(std::size_t n) {
        if (n > kInline) heap_.reserve(n);
    }
    void push_back(const ofxOscArg& a) {
        if (heap_.empty() && size_ < kInline) {
            inline_[size_++] = a;
            return;
        }
        if (heap_.empty()) heap_.assign(inline_, inline_ + size_);
        heap_.push_back(a);
        ++size_;
    }
    const ofxOscArg* data() const { return heap_.empty() ? inline_ : heap_.data(); }
    const ofxOscArg& operator[](std::size_t i) const { return data()[i]; }
    const ofxOscArg* begin() const { return data(); }
    const ofxOscArg* end() const { return data() + size_; }

private:
    ofxOscArg inline_[kInline];
    std::vector<ofxOscArg> heap_;
    std::size_t size_ = 0;
};

class ofxOscMessage {
public:
    ofxOscMessage() = default;

    // Empties the message: no address, no arguments, no sender.
    void clear();

    const std::string& getAddress() const { return address_; }
    void setAddress(const std::string& address) { address_ = address; }

    int getNumArgs() const { return static_cast<int>(args_.size()); }

    // The argument's type tag character ('i', 'f', ...), or 0 for an index out of range (logged).
    int getArgType(int index) const;
    // The tag as a word: "int32", "float", "string" ...; "" for an index out of range.
    std::string getArgTypeName(int index) const;

    // Numeric getters convert between the numeric types (i h f d c T F) and log an error for any other
    // type or an index out of range, returning 0.
    std::int32_t getArgAsInt32(int index) const;
    std::int32_t getArgAsInt(int index) const { return getArgAsInt32(index); }
    std::int64_t getArgAsInt64(int index) const;
    float getArgAsFloat(int index) const;
    double getArgAsDouble(int index) const;
    bool getArgAsBool(int index) const;  // T F, or a number that is not 0
    char getArgAsChar(int index) const;  // 'c'
    // 's' or 'S'; any other type is logged and gives "".
    std::string getArgAsString(int index) const;
    std::string getArgAsSymbol(int index) const { return getArgAsString(index); }
    // 'b': the blob's bytes; any other type is logged and gives an empty blob.
    std::vector<unsigned char> getArgAsBlob(int index) const;
    std::uint32_t getArgAsMidiMessage(int index) const;  // 'm', the four bytes big-endian
    std::uint64_t getArgAsTimetag(int index) const;      // 't', NTP format
    std::uint32_t getArgAsRgbaColor(int index) const;    // 'r', 0xRRGGBBAA
    bool getArgAsTrigger(int index) const;               // 'I' (infinitum, an impulse): true

    // Building a message (for senders and tests).
    void addInt32Arg(std::int32_t v);
    void addIntArg(std::int32_t v) { addInt32Arg(v); }
    void addInt64Arg(std::int64_t v);
    void addFloatArg(float v);
    void addDoubleArg(double v);
    void addStringArg(const std::string& v);
    void addSymbolArg(const std::string& v);
    void addCharArg(char v);
    void addBoolArg(bool v);
    void addTriggerArg();
    void addBlobArg(const std::vector<unsigned char>& v);
    void addMidiMessageArg(std::uint32_t v);
    void addTimetagArg(std::uint64_t v);
    void addRgbaColorArg(std::uint32_t v);

    // The sender: "a.b.c.d" and the UDP port, or "" and 0 for a message not received.
    std::string getRemoteHost() const;
    int getRemotePort() const { return remotePort_; }
    std::string getRemoteIp() const { return getRemoteHost(); }
    // ipv4 in host byte order.
    void setRemoteEndpoint(std::uint32_t ipv4, int port) {
        remoteIpv4_ = ipv4;
        remotePort_ = port;
    }

    // For the parser: appends one argument whose bytes (strings, blobs) are already in the pool.
    ofxOscArgList& args() { return args_; }
    const ofxOscArgList& args() const { return args_; }
    std::string& pool() { return pool_; }
    std::string& address() { return address_; }

private:
    const ofxOscArg* arg(int index, const char* getter) const;
    void addBytesArg(char type, const void* data, std::size_t size);
    void addNumberArg(char type, std::uint64_t bits);

    std::string address_;           // empty when the address field's first byte is NUL
    ofxOscArgList args_;            // in message order; nil and array markers are never stored
    std::string pool_;              // bytes of string and blob arguments, referenced by ofxOscArg::pos/size
    std::uint32_t remoteIpv4_ = 0;  // host byte order
    int remotePort_ = 0;
};

// The address as a log line shows it: printable ASCII as is, every other byte as \xNN (such as \x1B), so that
// no control byte of a sender's address reaches a terminal. At most maxBytes of the address are shown,
// followed by "..." when it is longer.
std::string ofxOscAddressForLog(const std::string& address, std::size_t maxBytes = std::string::npos);
