// Builds OSC datagrams byte by byte for the tests: padded strings, big-endian numbers, raw bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class OscBytes {
public:
    // A string with its NUL and zero padding to a multiple of four.
    OscBytes& str(const std::string& s) {
        raw(s);
        bytes_.push_back(0);
        while (bytes_.size() % 4) bytes_.push_back(0);
        return *this;
    }
    OscBytes& raw(const std::string& s) {
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        return *this;
    }
    OscBytes& u8(std::uint8_t v) {
        bytes_.push_back(v);
        return *this;
    }
    OscBytes& i32(std::int32_t v) { return be(static_cast<std::uint32_t>(v), 4); }
    OscBytes& u32(std::uint32_t v) { return be(v, 4); }
    OscBytes& i64(std::int64_t v) { return be(static_cast<std::uint64_t>(v), 8); }
    OscBytes& f32(float v) {
        std::uint32_t b;
        std::memcpy(&b, &v, 4);
        return be(b, 4);
    }
    OscBytes& f64(double v) {
        std::uint64_t b;
        std::memcpy(&b, &v, 8);
        return be(b, 8);
    }
    OscBytes& bytes(const std::vector<std::uint8_t>& v) {
        bytes_.insert(bytes_.end(), v.begin(), v.end());
        return *this;
    }
    // A bundle header: "#bundle" and a time tag.
    OscBytes& bundleHeader(std::uint64_t timeTag = 1) { return str("#bundle").be(timeTag, 8); }
    // A bundle element: its size, then its bytes.
    OscBytes& element(const OscBytes& e) { return i32(static_cast<std::int32_t>(e.size())).bytes(e.get()); }

    // `depth` bundles, each the one element of the one around it, around `innermost` (an element too).
    // Written front to back, so even the deepest datagram is built in one pass.
    static OscBytes nestedBundles(const OscBytes& innermost, int depth) {
        OscBytes b;
        for (int level = 0; level < depth; ++level)
            b.bundleHeader().i32(static_cast<std::int32_t>(20 * (depth - 1 - level) + innermost.size()));
        return b.bytes(innermost.get());
    }

    const std::vector<std::uint8_t>& get() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

private:
    OscBytes& be(std::uint64_t v, int n) {
        for (int i = n - 1; i >= 0; --i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    std::vector<std::uint8_t> bytes_;
};
