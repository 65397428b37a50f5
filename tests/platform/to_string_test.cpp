// Tests of ofToString against what a default output stream writes.
#include <gtest/gtest.h>

#include <limits>
#include <locale>
#include <string>

#include "ofUtils.h"

namespace {

// Checks one table of doubles against fixed texts twice, first in the locale the test process
// starts with and then under a global locale with a decimal comma.
struct Case {
    double value;
    const char* text;
};

// The texts keep six significant digits: 999999 fits as it is, 1234567 becomes 1.23457e+06, and
// 999999.5 rounds up to a seventh digit and so turns into 1e+06.
const Case kCases[] = {
    {1.0, "1"},
    {2.5, "2.5"},
    {-8.0, "-8"},
    {0.0, "0"},
    {1e6, "1e+06"},
    {2.5e6, "2.5e+06"},
    {1234567.0, "1.23457e+06"},
    {1.5e6, "1.5e+06"},
    {999999.0, "999999"},
    {-1.0, "-1"},
    {256.0, "256"},
    {4096.0, "4096"},
    {-0.0, "-0"},
    {0.1, "0.1"},
    {123.456789, "123.457"},
    {999999.5, "1e+06"},
    {0.0001, "0.0001"},
    {0.00001, "1e-05"},
    {1.7976931348623157e308, "1.79769e+308"},
    {5e-324, "4.94066e-324"},
    {std::numeric_limits<double>::infinity(), "inf"},
    {-std::numeric_limits<double>::infinity(), "-inf"},
    {std::numeric_limits<double>::quiet_NaN(), "nan"},
};

void expectAll() {
    for (const Case& c : kCases) EXPECT_EQ(ofToString(c.value), c.text) << c.value;
}

TEST(ToString, DefaultStreamTextInTheClassicLocale) { expectAll(); }

// A locale with a decimal comma and digit grouping, as a German desktop would have.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The byte value 3, not the digit, asks for groups of three.
    std::string do_grouping() const override { return "\3"; }
};

TEST(ToString, UnchangedUnderADecimalCommaLocale) {
    // The new locale owns the facet and deletes it with its last reference.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    expectAll();
    // The global locale is shared by the whole process, so later tests would inherit the comma
    // without this.
    std::locale::global(previous);
}

}  // namespace
