// The value mapping over the whole range of finite doubles: every result that multiplying before dividing
// gets finite is kept bit for bit, every other finite value still maps into the row, and maximum and
// -maximum reach the row's edges.
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "ValueScale.h"
#include "graph_test_support.h"

namespace {

const double kMax = std::numeric_limits<double>::max();

// The mapping as written for the row: (v - in) * (out1 - out0) / (maximum - in) + out0.
double multipliedFirst(double v, double maximum, bool symmetric, double h) {
    const double in = symmetric ? -maximum : 0.0;
    const double out0 = symmetric ? h * 0.5 : 0.0;
    const double out1 = symmetric ? -h * 0.5 : -h;
    return (v - in) * (out1 - out0) / (maximum - in) + out0;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ValueScale, FiniteForEveryFiniteValueAndUnchangedWhereItWasFinite) {
    // Maxima around the limits: 2.3e305 overflows the plain scale of a 768 px row, half the largest double
    // overflows maximum - in on the symmetric one.
    const double maxima[] = {1,     1.5, 1e10, 1e300, 2.2e305, 2.4e305, 9e307, kMax / 2, std::nextafter(kMax / 2, kMax),
                             1e308, kMax};
    const float heights[] = {0, 1, 30, 80, 768, 65535};
    std::mt19937_64 random(15);
    std::uniform_real_distribution<double> fraction(-1.0, 1.0);
    int fellBack = 0;
    for (const double maximum : maxima) {
        for (const bool symmetric : {false, true}) {
            for (const float h : heights) {
                DataContainer<std::vector<double>> d;
                d.maximum = maximum;
                d.minimum = symmetric ? -1.0 : 0.0;
                const ValueScale scale(d, ofRectangle(0, 0, 100, h));
                const double top = symmetric ? -h * 0.5 : -h;
                const double bottom = symmetric ? h * 0.5 : 0.0;
                std::vector<double> values = {maximum, maximum * 0.5, maximum * 0.25, 0.0, 1.0};
                if (symmetric) values.insert(values.end(), {-maximum, -maximum * 0.5, -1.0});
                for (int i = 0; i < 200; ++i) {
                    const double f = fraction(random);
                    values.push_back((symmetric ? f : std::fabs(f)) * maximum);
                }
                for (const double v : values) {
                    const double got = scale.offset(v);
                    const double before = multipliedFirst(v, maximum, symmetric, h);
                    const std::string what = "v " + ::testing::PrintToString(v) + " maximum " +
                                             ::testing::PrintToString(maximum) + (symmetric ? " symmetric" : " plain") +
                                             " h " + ::testing::PrintToString(h);
                    ASSERT_TRUE(std::isfinite(got)) << what;
                    if (std::isfinite(before)) {
                        EXPECT_TRUE(sameBits(got, before)) << what << ": " << got << " was " << before;
                    } else {
                        ++fellBack;
                        EXPECT_GE(got, top) << what;
                        EXPECT_LE(got, bottom) << what;
                        if (v == maximum) {
                            EXPECT_EQ(got, top) << what;
                        }
                        if (v == -maximum) {
                            EXPECT_EQ(got, bottom) << what;
                        }
                        if (v == 0.0 && symmetric) {
                            EXPECT_EQ(got, 0.0) << what;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(fellBack, 1000);  // the sweep does reach the overflowing cases
}

// Non-finite values get no special treatment: NaN stays NaN, and an infinite scale maps as it did.
TEST(ValueScale, NonFiniteValuesAreLeftAsTheyMap) {
    const double inf = std::numeric_limits<double>::infinity();
    DataContainer<std::vector<double>> d;
    d.maximum = inf;
    const ValueScale plain(d, ofRectangle(0, 0, 100, 768));
    EXPECT_TRUE(std::isnan(plain.offset(inf)));
    EXPECT_TRUE(std::isnan(plain.offset(1e308)));  // -inf / inf, as before
    EXPECT_EQ(plain.offset(1.0), 0.0);
    d.maximum = 1e308;
    const ValueScale finite(d, ofRectangle(0, 0, 100, 768));
    EXPECT_TRUE(std::isnan(finite.offset(std::numeric_limits<double>::quiet_NaN())));
}

// Many values at once give the bits of one value at a time, in every lane of every path: with n = 7 the
// first four go four at a time (where the CPU has AVX), the next two two at a time, the last alone. Each
// awkward value goes in each position among ordinary ones, on both scales, at maxima that overflow the
// product or the range, and at an infinite maximum.
TEST(ValueScale, ManyAtOnceAsOneByOne) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double smallest = std::numeric_limits<double>::min();
    const double awkward[] = {0.0,    -0.0, tiny,  -tiny,    smallest / 3, -smallest, 1e-300, -1e-300,
                              0.1,    -0.7, 1.0,   -1.0,     1e10,         1e305,     -1e305, 1e308,
                              -1e308, kMax, -kMax, kMax / 2, inf,          -inf,      nan,    -nan};
    const double maxima[] = {1.0, 1.5, 1e10, 2.4e305, 1e308, kMax / 2, kMax, inf};
    const float heights[] = {0, 3, 80, 768};
    const double ordinary[] = {0.25, -0.5, 0.75, 0.0, 1.0, -1.0, 0.5};
    constexpr std::size_t n = 7;
    for (const double maximum : maxima) {
        for (const double minimum : {0.0, -1.0}) {
            for (const float h : heights) {
                DataContainer<std::vector<double>> d;
                d.maximum = maximum;
                d.minimum = minimum;
                const ValueScale scale(d, ofRectangle(5, 17, 100, h));
                for (const double a : awkward) {
                    for (std::size_t at = 0; at < n; ++at) {
                        double v[n];
                        for (std::size_t k = 0; k < n; ++k) v[k] = k == at ? a : ordinary[k] * maximum;
                        float ys[n];
                        scale.ysAsFloat(v, ys, n);
                        for (std::size_t k = 0; k < n; ++k) {
                            const float one = static_cast<float>(scale.y(v[k]));
                            EXPECT_EQ(std::memcmp(&ys[k], &one, sizeof one), 0)
                                << "v " << v[k] << " at " << k << " maximum " << maximum << " minimum " << minimum
                                << " h " << h << ": " << ys[k] << " one by one " << one;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
