// ofxOscMessage: argument access with conversions between the numeric types, and message building.
#include "ofxOscMessage.h"

#include "ofLog.h"

#include <cstring>

namespace {
// Prefix of the log lines the getters below write when an index or a type does not fit.
const char* kModule = "ofxOscMessage";

// The tags the converting getters accept. They test this before calling numericAsDouble or
// numericAsInt64, so those two never have to report a tag they can't convert. 'T' and 'F' count as
// numbers, 1 and 0.
bool isNumeric(char t) { return t == 'i' || t == 'h' || t == 'f' || t == 'd' || t == 'c' || t == 'T' || t == 'F'; }

// The value of a numeric argument as double (exact for every type but a large int64).
double numericAsDouble(const ofxOscArg& a) {
    // The tag picks the union member that holds the value, so each case must read the member the
    // add methods or the parser filled. 'F' has no case of its own and takes the default, 0.0.
    switch (a.type) {
        case 'i': return a.value.i32;
        // A double holds 53 significant bits, so 9007199254740993 comes out as 9007199254740992.
        // Integer getters go through numericAsInt64 to avoid this.
        case 'h': return static_cast<double>(a.value.i64);
        case 'f': return a.value.f32;
        case 'd': return a.value.f64;
        case 'c': return static_cast<double>(a.value.u32);
        case 'T': return 1.0;
        default: return 0.0;
    }
}

// Integer tags are returned without passing through double, so a large 'h' keeps all its bits;
// only 'f' and 'd' reach the code after the switch. Fractions are cut towards zero: 3.9 gives 3
// and -3.9 gives -3.
std::int64_t numericAsInt64(const ofxOscArg& a) {
    switch (a.type) {
        case 'i': return a.value.i32;
        case 'h': return a.value.i64;
        case 'c': return a.value.u32;
        case 'T': return 1;
        case 'F': return 0;
        default: break;
    }
    // Floating point: saturate, and NaN gives 0, so the cast is always defined.
    double d = numericAsDouble(a);
    // NaN is the one value not equal to itself. It has to go first because both range tests below
    // are false for it and it would reach the cast.
    if (!(d == d)) return 0;
    // The literal rounds up to 2^63 as a double, which is already one past INT64_MAX, so the test
    // is >= and not >.
    if (d >= 9223372036854775807.0) return INT64_MAX;
    if (d <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<std::int64_t>(d);
}
}  // namespace

std::string ofxOscAddressForLog(const std::string& address, std::size_t maxBytes) {
    static const char kHex[] = "0123456789ABCDEF";
    // With the default maxBytes of npos the whole address is shown.
    const std::size_t shown = address.size() < maxBytes ? address.size() : maxBytes;
    std::string out;
    // Exact for a printable address plus the "..."; escaped bytes take four characters each and
    // may make the string grow.
    out.reserve(shown + 3);
    for (std::size_t i = 0; i < shown; ++i) {
        // Going through unsigned char keeps bytes from 0x80 up positive where char is signed;
        // otherwise the shift below would index kHex with a negative number.
        const unsigned char c = static_cast<unsigned char>(address[i]);
        if (c >= 0x20 && c <= 0x7E) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            // High digit first: byte 0x1B gives kHex[1] and kHex[11], so \x1B.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    // maxBytes counts bytes of the address, not characters written, so the result can be longer
    // than maxBytes.
    if (shown < address.size()) out += "...";
    return out;
}

// Arguments and pool must be emptied together, because string and blob arguments hold offsets into
// the pool. Zeroing both sender fields is what makes getRemoteHost give "" again.
void ofxOscMessage::clear() {
    address_.clear();
    args_.clear();
    pool_.clear();
    remoteIpv4_ = 0;
    remotePort_ = 0;
}

// The single bounds check behind every indexed getter. It logs under the getter's name and returns
// null, so callers return their default without logging again. The pointer goes into args_ and is
// good only until the arguments next change.
const ofxOscArg* ofxOscMessage::arg(int index, const char* getter) const {
    if (index < 0 || index >= getNumArgs()) {
        ofLogError(kModule) << getter << ": index " << index << " out of range for message "
                            << ofxOscAddressForLog(address_) << " of " << getNumArgs() << " arguments";
        return nullptr;
    }
    return &args_[static_cast<std::size_t>(index)];
}

int ofxOscMessage::getArgType(int index) const {
    const ofxOscArg* a = arg(index, "getArgType");
    // No stored argument made by the add methods or the parser has tag 0, so 0 tells a caller the
    // index was out of range.
    return a ? a->type : 0;
}

std::string ofxOscMessage::getArgTypeName(int index) const {
    const ofxOscArg* a = arg(index, "getArgTypeName");
    if (!a) return "";
    switch (a->type) {
        case 'i': return "int32";
        case 'h': return "int64";
        case 'f': return "float";
        case 'd': return "double";
        case 's': return "string";
        case 'S': return "symbol";
        case 'c': return "char";
        case 'm': return "midi";
        case 'T': return "true";
        case 'F': return "false";
        case 'I': return "trigger";
        case 'b': return "blob";
        case 't': return "timetag";
        case 'r': return "rgba";
        default: return "unknown";
    }
}

std::int32_t ofxOscMessage::getArgAsInt32(int index) const {
    const ofxOscArg* a = arg(index, "getArgAsInt32");
    if (!a) return 0;
    // The common case returns at once; other numeric tags convert through int64 and are then
    // clamped.
    if (a->type == 'i') return a->value.i32;
    if (!isNumeric(a->type)) {
        ofLogError(kModule) << "getArgAsInt32: argument " << index << " is not a number";
        return 0;
    }
    std::int64_t v = numericAsInt64(*a);
    // Clamps instead of wrapping: an 'h' of 3000000000 gives 2147483647, where a bare cast would
    // turn it negative.
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

// Floating-point arguments saturate at the int64 limits and NaN gives 0, both done in
// numericAsInt64.
std::int64_t ofxOscMessage::getArgAsInt64(int index) const {
    const ofxOscArg* a = arg(index, "getArgAsInt64");
    if (!a) return 0;
    if (a->type == 'h') return a->value.i64;
    if (!isNumeric(a->type)) {
        ofLogError(kModule) << "getArgAsInt64: argument " << index << " is not a number";
        return 0;
    }
    return numericAsInt64(*a);
}

float ofxOscMessage::getArgAsFloat(int index) const {
    const ofxOscArg* a = arg(index, "getArgAsFloat");
    if (!a) return 0.0f;
    if (a->type == 'f') return a->value.f32;
    if (!isNumeric(a->type)) {
        ofLogError(kModule) << "getArgAsFloat: argument " << index << " is not a number";
        return 0.0f;
    }
    // Integers above 2^24 may lose low digits here: 16777217 becomes 16777216.
    return static_cast<float>(numericAsDouble(*a));
}

double ofxOscMessage::getArgAsDouble(int index) const {
    const ofxOscArg* a = arg(index, "getArgAsDouble");
    if (!a) return 0.0;
    if (a->type == 'd') return a->value.f64;
    if (!isNumeric(a->type)) {
        ofLogError(kModule) << "getArgAsDouble: argument " << index << " is not a number";
        return 0.0;
    }
    return numericAsDouble(*a);
}

bool ofxOscMessage::getArgAsBool(int index) const {
    const ofxOscArg* a = arg(index, "getArgAsBool");
    if (!a) return false;
    if (a->type == 'T') return true;
    if (a->type == 'F') return false;
    if (!isNumeric(a->type)) {
        ofLogError(kModule) << "getArgAsBool: argument " << index << " is not a bool or a number";
        return false;
    }
    // Compares as double, so 0.25 is true although getArgAsInt32 gives 0 for it. NaN is true as
    // well, since it differs from 0.
    return numericAsDouble(*a) != 0.0;
}

char ofxOscMessage::getArgAsChar(int index) const {
    const ofxOscArg* a = arg(index, "getArgAsChar");
    if (!a) return 0;
    // Unlike the numeric getters this one doesn't convert: an 'i' holding 65 is logged and gives
    // 0.
    if (a->type != 'c') {
        ofLogError(kModule) << "getArgAsChar: argument " << index << " is not a char";
        return 0;
    }
    // A received 'c' fills 32 bits, of which the low byte is kept: 0x141 gives 0x41, 'A'.
    return static_cast<char>(a->value.u32 & 0xFFu);
}

std::string ofxOscMessage::getArgAsString(int index) const {
    const ofxOscArg* a = arg(index, "getArgAsString");
    if (!a) return "";
    if (a->type != 's' && a->type != 'S') {
        ofLogError(kModule) << "getArgAsString: argument " << index << " is not a string";
        return "";
    }
    // Copies by stored length, not up to a NUL. An empty string added last has pos equal to the
    // pool's size, which substr accepts.
    return pool_.substr(a->pos, a->size);
}

std::vector<unsigned char> ofxOscMessage::getArgAsBlob(int index) const {
    const ofxOscArg* a = arg(index, "getArgAsBlob");
    if (!a) return {};
    if (a->type != 'b') {
        ofLogError(kModule) << "getArgAsBlob: argument " << index << " is not a blob";
        return {};
    }
    const auto* p = reinterpret_cast<const unsigned char*>(pool_.data()) + a->pos;
    return std::vector<unsigned char>(p, p + a->size);
}

namespace {
// Shared by the MIDI, time tag and colour getters, which take exactly one tag each. A null
// argument returns 0 silently because arg() has already logged it.
template <typename T>
T typedBits(const ofxOscArg* a, char type, const char* getter, int index) {
    if (!a) return 0;
    if (a->type != type) {
        ofLogError(kModule) << getter << ": argument " << index << " is not of type '" << type << "'";
        return 0;
    }
    // Reads the same width that was written: u64 for the time tag, u32 for the others. Reading u64
    // for a 32-bit value would give a wrong result on a big-endian machine.
    return sizeof(T) == 8 ? static_cast<T>(a->value.u64) : static_cast<T>(a->value.u32);
}
}  // namespace

std::uint32_t ofxOscMessage::getArgAsMidiMessage(int index) const {
    return typedBits<std::uint32_t>(arg(index, "getArgAsMidiMessage"), 'm', "getArgAsMidiMessage", index);
}

std::uint64_t ofxOscMessage::getArgAsTimetag(int index) const {
    return typedBits<std::uint64_t>(arg(index, "getArgAsTimetag"), 't', "getArgAsTimetag", index);
}

std::uint32_t ofxOscMessage::getArgAsRgbaColor(int index) const {
    return typedBits<std::uint32_t>(arg(index, "getArgAsRgbaColor"), 'r', "getArgAsRgbaColor", index);
}

bool ofxOscMessage::getArgAsTrigger(int index) const {
    const ofxOscArg* a = arg(index, "getArgAsTrigger");
    if (!a) return false;
    if (a->type != 'I') {
        ofLogError(kModule) << "getArgAsTrigger: argument " << index << " is not a trigger";
        return false;
    }
    // The tag carries no data, so its presence is the value.
    return true;
}

// Stores tags whose value is raw bits, or that have no value. Only 't' needs all 64 bits. For 'T',
// 'F' and 'I' the bits are unused, as the getters look at the tag alone.
void ofxOscMessage::addNumberArg(char type, std::uint64_t bits) {
    ofxOscArg a;
    a.type = type;
    if (type == 't')
        a.value.u64 = bits;
    else
        a.value.u32 = static_cast<std::uint32_t>(bits);
    args_.push_back(a);
}

void ofxOscMessage::addBytesArg(char type, const void* data, std::size_t size) {
    ofxOscArg a;
    a.type = type;
    // The offset must be taken before the append. Adding "ab" and then "cde" gives pos 0, size 2
    // and pos 2, size 3 over the pool "abcde".
    a.pos = static_cast<std::uint32_t>(pool_.size());
    a.size = static_cast<std::uint32_t>(size);
    pool_.append(static_cast<const char*>(data), size);
    args_.push_back(a);
}

// This and the next three methods fill the union member that belongs to their tag, the one the
// getters read back for it.
void ofxOscMessage::addInt32Arg(std::int32_t v) {
    ofxOscArg a;
    a.type = 'i';
    a.value.i32 = v;
    args_.push_back(a);
}

void ofxOscMessage::addInt64Arg(std::int64_t v) {
    ofxOscArg a;
    a.type = 'h';
    a.value.i64 = v;
    args_.push_back(a);
}

void ofxOscMessage::addFloatArg(float v) {
    ofxOscArg a;
    a.type = 'f';
    a.value.f32 = v;
    args_.push_back(a);
}

void ofxOscMessage::addDoubleArg(double v) {
    ofxOscArg a;
    a.type = 'd';
    a.value.f64 = v;
    args_.push_back(a);
}

void ofxOscMessage::addStringArg(const std::string& v) { addBytesArg('s', v.data(), v.size()); }
void ofxOscMessage::addSymbolArg(const std::string& v) { addBytesArg('S', v.data(), v.size()); }
// The cast to unsigned char stops sign extension: byte 0xFF is stored as 255, not as 4294967295.
void ofxOscMessage::addCharArg(char v) { addNumberArg('c', static_cast<unsigned char>(v)); }
// The value is the tag itself; the 0 is a filler.
void ofxOscMessage::addBoolArg(bool v) { addNumberArg(v ? 'T' : 'F', 0); }
void ofxOscMessage::addTriggerArg() { addNumberArg('I', 0); }
void ofxOscMessage::addBlobArg(const std::vector<unsigned char>& v) { addBytesArg('b', v.data(), v.size()); }
void ofxOscMessage::addMidiMessageArg(std::uint32_t v) { addNumberArg('m', v); }
void ofxOscMessage::addTimetagArg(std::uint64_t v) { addNumberArg('t', v); }
void ofxOscMessage::addRgbaColorArg(std::uint32_t v) { addNumberArg('r', v); }

std::string ofxOscMessage::getRemoteHost() const {
    // Both must be zero to mean "not received"; a port with a zero address still prints four
    // zeros.
    if (remotePort_ == 0 && remoteIpv4_ == 0) return "";
    std::string s;
    // Shifts 24, 16, 8 and 0 take the bytes from the top down, which is the written order because
    // the address is in host byte order. The dot is left out after the last byte, where shift is
    // 0.
    for (int shift = 24; shift >= 0; shift -= 8) {
        s += std::to_string((remoteIpv4_ >> shift) & 0xFFu);
        if (shift) s += '.';
    }
    return s;
}
