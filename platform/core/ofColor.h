// RGBA colour with one channel type per instantiation; ofColor is the 8-bit form used everywhere here.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

template <typename PixelType>
class ofColor_ {
public:
    PixelType r = limit();
    PixelType g = limit();
    PixelType b = limit();
    PixelType a = limit();

    ofColor_() = default;
    // Channels are taken as given (the caller keeps them within 0..limit()).
    ofColor_(float red, float green, float blue, float alpha = limit())
        : r(static_cast<PixelType>(red)),
          g(static_cast<PixelType>(green)),
          b(static_cast<PixelType>(blue)),
          a(static_cast<PixelType>(alpha)) {}
    explicit ofColor_(float gray, float alpha = limit()) : ofColor_(gray, gray, gray, alpha) {}

    void set(float red, float green, float blue, float alpha = limit()) { *this = ofColor_(red, green, blue, alpha); }

    // The largest channel value: 255 for 8-bit colours, 1 for float colours.
    static constexpr float limit() {
        return std::numeric_limits<PixelType>::is_integer ? static_cast<float>(std::numeric_limits<PixelType>::max())
                                                          : 1.0f;
    }

    // For 8-bit channels one comparison of all four bytes, as a long curve compares a colour per value.
    bool operator==(const ofColor_& o) const {
        if constexpr (sizeof(ofColor_) == sizeof(std::uint32_t) && std::numeric_limits<PixelType>::is_integer) {
            std::uint32_t x, y;
            std::memcpy(&x, this, sizeof x);
            std::memcpy(&y, &o, sizeof y);
            return x == y;
        } else {
            return r == o.r && g == o.g && b == o.b && a == o.a;
        }
    }
    bool operator!=(const ofColor_& o) const { return !(*this == o); }
};

using ofColor = ofColor_<unsigned char>;
using ofFloatColor = ofColor_<float>;
