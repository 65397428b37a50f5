// The OSC 1.0 datagram parser. Reads only through `Cursor`, whose every read is checked against the end.
#include "ofxOscParser.h"

#include <cstring>

namespace {

using Error = ofxOscParseError;

// Builds the value from single bytes, so it works at any alignment and on any host byte order.
// Each byte is widened to unsigned before the shift, since 0x80 shifted by 24 would not fit an
// int. The caller must have checked that four bytes are there.
std::uint32_t loadBe32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

// The first four bytes become the high half, which is widened before the shift so that its bits
// are not lost.
std::uint64_t loadBe64(const unsigned char* p) { return (std::uint64_t(loadBe32(p)) << 32) | loadBe32(p + 4); }

// Padded length of a NUL-terminated string of `length` characters: the NUL and up to three more.
std::size_t paddedStringSize(std::size_t length) { return (length + 4) & ~std::size_t(3); }

// True for n of 0, which is how a string or blob that needs no further padding passes.
bool allZero(const unsigned char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}

// The ends of the bundles entered and not yet left, outermost first: the usual few in place, deeper ones
// on the heap, so that a datagram without deep nesting allocates nothing here.
class OpenBundles {
public:
    // The bundle walk ends when this turns true; innermostEnd and pop must not be called then, as
    // count_ - 1 would wrap.
    bool empty() const { return count_ == 0; }
    void push(const unsigned char* end) {
        if (count_ < kInPlace) {
            inPlace_[count_] = end;
        } else {
            // count_ covers both stores, so a level's number decides where it lives: levels 1 to
            // 32 in the array, level 33 and up here.
            deeper_.push_back(end);
        }
        ++count_;
    }
    // At count_ 33 this reads deeper_.back(); after one pop count_ is 32 and it reads
    // inPlace_[31].
    const unsigned char* innermostEnd() const { return count_ > kInPlace ? deeper_.back() : inPlace_[count_ - 1]; }
    void pop() {
        // Tested before count_ goes down, so that it asks where the level being removed lives.
        if (count_ > kInPlace) deeper_.pop_back();
        --count_;
    }

private:
    static constexpr std::size_t kInPlace = 32;
    // Left uninitialized; only slots below count_ are read, and push fills them first.
    const unsigned char* inPlace_[kInPlace];
    std::vector<const unsigned char*> deeper_;  // levels past kInPlace
    std::size_t count_ = 0;
};

// Holds what one parse shares between its methods: the start of the datagram, the output vectors
// and the result. Each method returns true to go on or false after fail() has filled the result,
// so a false is passed straight up. Messages go into out as they are met; taking them back after a
// fault is left to ofxOscParseDatagram.
struct Parser {
    const unsigned char* begin;  // start of the datagram, for offsets in errors
    std::vector<ofxOscMessage>& out;
    std::vector<ofxOscSkippedMarkers>* skipped;
    ofxOscParseResult result;

    // Returns false so that a caller can record the fault and leave in one statement. The position
    // must lie in the datagram or at its end, because the offset is measured from begin.
    bool fail(Error e, const unsigned char* at) {
        result.error = e;
        result.offset = static_cast<std::size_t>(at - begin);
        return false;
    }

    // A padded, NUL-terminated string at p (before end). On success `length` is its length without the
    // NUL and `next` points past its padding.
    bool readString(const unsigned char* p, const unsigned char* end, Error unterminated, std::size_t& length,
                    const unsigned char*& next) {
        // The search stops at end, so a string inside a bundle element can't borrow a NUL from the
        // next element.
        const void* nul = std::memchr(p, 0, static_cast<std::size_t>(end - p));
        if (!nul) return fail(unterminated, p);
        length = static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - p);
        // Lengths 0 to 3 take 4 bytes and length 4 takes 8, because the NUL always needs room.
        std::size_t padded = paddedStringSize(length);
        if (padded > static_cast<std::size_t>(end - p)) return fail(Error::badPadding, end);
        // Checks the bytes after the first NUL: none for "abc", one for "ab", three for an empty
        // string. The offset reported is the first of these bytes, not necessarily the non-zero
        // one.
        if (!allZero(p + length + 1, padded - length - 1)) return fail(Error::badPadding, p + length + 1);
        next = p + padded;
        return true;
    }

    // Parses one message that must fill p to end exactly, where end is the datagram's end or that
    // of a bundle element. The type tags are walked in step with the data: `data` moves past each
    // argument and never beyond end, so end - data can't wrap.
    bool message(const unsigned char* p, const unsigned char* end) {
        std::size_t addressLength = 0;
        const unsigned char* q = nullptr;
        if (!readString(p, end, Error::unterminatedAddress, addressLength, q)) return false;

        // Added before the rest is checked, so a fault leaves a half-built message in out until
        // the caller cuts it off. The reference stays good because nothing else is added to out
        // during this call.
        ofxOscMessage& m = out.emplace_back();
        m.address().assign(reinterpret_cast<const char*>(p), addressLength);
        if (q == end) return true;  // no type tag string: a message without arguments
        if (*q != ',') return fail(Error::missingTypeTags, q);

        std::size_t tagCount = 0;
        const unsigned char* data = nullptr;
        if (!readString(q, end, Error::unterminatedTypeTags, tagCount, data)) return false;
        // The tags start after the comma. For ",if" readString gives length 3, which becomes 2
        // tags.
        const unsigned char* tags = q + 1;
        // Can't wrap: *q is known to be ',', so the length is at least 1.
        --tagCount;  // the ','

        ofxOscArgList& args = m.args();
        // An upper bound, since nil and array markers are counted here but never stored. Up to
        // four arguments need no heap.
        args.reserve(tagCount);
        int arrayDepth = 0;
        std::uint32_t markers = 0;
        for (std::size_t t = 0; t < tagCount; ++t) {
            const char tag = static_cast<char>(tags[t]);
            const std::size_t left = static_cast<std::size_t>(end - data);
            ofxOscArg a;
            a.type = tag;
            switch (tag) {
                case 'i':
                case 'f':
                case 'c':
                case 'm':
                case 'r':
                    if (left < 4) return fail(Error::argumentPastEnd, data);
                    // One load serves all five tags: i32, f32 and u32 share these four bytes, so
                    // 0x3F800000 under 'f' reads back as 1.0f.
                    a.value.u32 = loadBe32(data);
                    data += 4;
                    break;
                case 'h':
                case 'd':
                case 't':
                    if (left < 8) return fail(Error::argumentPastEnd, data);
                    // Likewise shared by i64, f64 and u64.
                    a.value.u64 = loadBe64(data);
                    data += 8;
                    break;
                case 'T':
                case 'F':
                // No data bytes belong to these tags, so `data` stays where it is.
                case 'I': break;
                // `continue` goes to the next tag and skips the push_back below, so markers take
                // no index: ",iNf" gives arguments 0 and 1.
                case 'N': ++markers; continue;
                case '[':
                    ++arrayDepth;
                    ++markers;
                    continue;
                case ']':
                    // Tested at each ']' and not just at the end, because "][" would otherwise add
                    // up to 0 and pass.
                    if (--arrayDepth < 0) return fail(Error::unbalancedArray, tags + t);
                    ++markers;
                    continue;
                case 's':
                case 'S': {
                    // Separates a tag with no data left from a string that starts but has no NUL;
                    // readString would report both as unterminated.
                    if (left == 0) return fail(Error::argumentPastEnd, data);
                    std::size_t length = 0;
                    const unsigned char* next = nullptr;
                    if (!readString(data, end, Error::unterminatedString, length, next)) return false;
                    // The position is taken before the append, as it is where the new bytes will
                    // begin. They are stored without NUL or padding.
                    a.pos = static_cast<std::uint32_t>(m.pool().size());
                    a.size = static_cast<std::uint32_t>(length);
                    m.pool().append(reinterpret_cast<const char*>(data), length);
                    data = next;
                    break;
                }
                case 'b': {
                    // Needed for the size field and also for the tests below, where left - 4 would
                    // wrap with fewer than four bytes left.
                    if (left < 4) return fail(Error::argumentPastEnd, data);
                    const std::int32_t size = static_cast<std::int32_t>(loadBe32(data));
                    // Compare in size_t after the sign test, so a huge size cannot wrap.
                    if (size < 0 || static_cast<std::size_t>(size) > left - 4) return fail(Error::badBlobSize, data);
                    // Unlike a string, a blob has no NUL, so a size of 8 takes no padding while 5
                    // is padded to 8.
                    const std::size_t padded = (static_cast<std::size_t>(size) + 3) & ~std::size_t(3);
                    if (padded > left - 4) return fail(Error::badPadding, end);
                    if (!allZero(data + 4 + size, padded - static_cast<std::size_t>(size)))
                        return fail(Error::badPadding, data + 4 + size);
                    a.pos = static_cast<std::uint32_t>(m.pool().size());
                    a.size = static_cast<std::uint32_t>(size);
                    m.pool().append(reinterpret_cast<const char*>(data + 4), static_cast<std::size_t>(size));
                    // Skips the size field, the bytes and the padding: 12 bytes for a blob of 5.
                    data += 4 + padded;
                    break;
                }
                // Gives up the whole datagram: the data length of an unknown tag isn't known, so
                // later arguments could not be found.
                default: return fail(Error::unknownTypeTag, tags + t);
            }
            args.push_back(a);
        }
        // Catches a '[' left open. The offset is that of the NUL ending the type tags.
        if (arrayDepth != 0) return fail(Error::unbalancedArray, tags + tagCount);
        // Everything the tags describe has been read, so what is left belongs to no argument.
        if (data != end) return fail(Error::trailingBytes, data);
        // The index counts messages that were in out before this datagram too, so it can be used
        // on out directly. "[i]" counts 2 markers.
        if (markers && skipped) skipped->push_back({out.size() - 1, markers});
        return true;
    }

    // Compares eight bytes, the text and its NUL, so an address such as "#bundles" is not taken
    // for a bundle. The length is tested first to keep memcmp inside the range.
    static bool isBundle(const unsigned char* p, const unsigned char* end) {
        return end - p >= 8 && std::memcmp(p, "#bundle", 8) == 0;
    }

    // The bundle at p (whose "#bundle" has been seen), with the bundles inside it at their places. Nesting
    // is bounded only by the datagram (20 bytes a level, so about 3,275 levels in the largest one), so it
    // is walked with an explicit stack of the open bundles' ends rather than by recursion.
    bool bundle(const unsigned char* p, const unsigned char* end) {
        if (end - p < 16) return fail(Error::truncatedBundle, p);
        p += 16;  // "#bundle\0" and the time tag, which delays nothing here
        // Holds only ends, as p alone tells how far the walk has come; when an inner bundle is
        // done, p already stands at the outer one's next element.
        OpenBundles open;
        open.push(end);
        while (!open.empty()) {
            const unsigned char* bundleEnd = open.innermostEnd();
            // Several bundles can end at the same byte and are closed one per turn. A 36-byte
            // datagram holding one empty inner bundle moves p from 16 to 36, closes the inner
            // bundle, then the outer one.
            if (p == bundleEnd) {  // an element never runs past its bundle's end
                open.pop();
                continue;
            }
            // Must come before the size test below, where bundleEnd - p - 4 is cast to unsigned
            // and would turn huge if negative.
            if (bundleEnd - p < 4) return fail(Error::badBundleElementSize, p);
            const std::int32_t size = static_cast<std::int32_t>(loadBe32(p));
            // Refusing 0 makes p advance with each element, so the loop ends. The upper limit
            // keeps an inner bundle's end within the outer one's, and the multiple of four keeps
            // the next element aligned.
            if (size <= 0 || size % 4 != 0 ||
                static_cast<std::size_t>(size) > static_cast<std::size_t>(bundleEnd - p - 4))
                return fail(Error::badBundleElementSize, p);
            const unsigned char* element = p + 4;
            const unsigned char* elementEnd = element + size;
            if (isBundle(element, elementEnd)) {
                // An element of 8 or 12 bytes can match "#bundle" and still lack a full time tag;
                // stepping 16 bytes would then pass its end.
                if (elementEnd - element < 16) return fail(Error::truncatedBundle, element);
                open.push(elementEnd);
                // Steps inside to the first element instead of past the bundle, which keeps
                // messages in datagram order.
                p = element + 16;
            } else {
                if (!message(element, elementEnd)) return false;
                p = elementEnd;
            }
        }
        return true;
    }
};

}  // namespace

// Returns string literals, so the caller owns nothing and may keep the pointer.
const char* ofxOscParseErrorText(ofxOscParseError error) {
    switch (error) {
        case Error::none: return "no error";
        case Error::emptyDatagram: return "empty datagram";
        case Error::sizeNotMultipleOfFour: return "size not a multiple of four";
        case Error::unterminatedAddress: return "unterminated address";
        case Error::badPadding: return "missing or non-zero padding";
        case Error::missingTypeTags: return "arguments without a type tag string";
        case Error::unterminatedTypeTags: return "unterminated type tag string";
        case Error::unknownTypeTag: return "unknown type tag";
        case Error::argumentPastEnd: return "argument past the end of the datagram";
        case Error::unterminatedString: return "unterminated string argument";
        case Error::badBlobSize: return "blob size negative or past the end of the datagram";
        case Error::unbalancedArray: return "unbalanced array brackets";
        case Error::trailingBytes: return "bytes after the last argument";
        case Error::truncatedBundle: return "bundle without its time tag";
        case Error::badBundleElementSize:
            return "bundle element size zero, negative, past the end or not a multiple of four";
    }
    // Reached only by a value that is not one of the enumerators, such as one made by a cast.
    return "unknown error";
}

ofxOscParseResult ofxOscParseDatagram(const void* data, std::size_t size, std::vector<ofxOscMessage>& out,
                                      std::vector<ofxOscSkippedMarkers>* skipped) {
    const auto* p = static_cast<const unsigned char*>(data);
    // The empty braces start the result at no error and offset 0, which is what a successful parse
    // returns.
    Parser parser{p, out, skipped, {}};
    // Needs its own test, since 0 is a multiple of four and would pass the next one.
    if (size == 0) {
        parser.fail(Error::emptyDatagram, p);
        return parser.result;
    }
    if (size % 4 != 0) {
        parser.result = {Error::sizeNotMultipleOfFour, size};
        return parser.result;
    }
    // Remembered so that a fault can be undone by cutting the vectors back; messages the caller
    // already had in out are kept.
    const std::size_t outBefore = out.size();
    const std::size_t skippedBefore = skipped ? skipped->size() : 0;
    const unsigned char* end = p + size;
    // A datagram is either one bundle or one message, and both must account for it up to end.
    const bool ok = Parser::isBundle(p, end) ? parser.bundle(p, end) : parser.message(p, end);
    if (!ok) {
        // Drops the good messages before the fault as well as the unfinished one: if the third
        // message of a bundle is bad, the first two go too. The vector may have grown meanwhile,
        // so pointers into it from before the call may no longer hold.
        out.resize(outBefore);
        if (skipped) skipped->resize(skippedBefore);
    }
    return parser.result;
}
