// The datagram parser from bytes: every type, arrays and nil, bundles, the empty address, and malformed input.
#include "ofxOscParser.h"
#include "osc_bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using E = ofxOscParseError;

// Every test here feeds its bytes through this call. The result carries the error and its offset;
// messages are appended to `out`, never replacing what it holds. `skipped` defaults to null, so
// tests that don't look at nil and array markers need not supply a list.
ofxOscParseResult parse(const OscBytes& b, std::vector<ofxOscMessage>& out,
                        std::vector<ofxOscSkippedMarkers>* skipped = nullptr) {
    return ofxOscParseDatagram(b.get().data(), b.size(), out, skipped);
}

// One message carries all fourteen type tags, so a type read with the wrong width shifts every
// argument after it and shows up in the later checks too.
TEST(OscParser, EveryTypeTagArrivesWithItsValue) {
    OscBytes b;
    b.str("/all").str(",ihfdsScmTFIbtr");
    // The values follow the order of the tags. A char travels as a full 32-bit integer, hence
    // `i32('x')`.
    b.i32(-7).i64(-(std::int64_t(1) << 40)).f32(1.5f).f64(-2.25).str("text").str("sym").i32('x');
    b.u32(0x01903C7F).bytes({}).bytes({}).bytes({});  // m, then T F I take no bytes
    b.i32(5).bytes({1, 2, 3, 4, 5, 0, 0, 0});         // blob of 5, padded to 8
    b.i64(0x0000000100000002LL).u32(0xFF8000C0u);

    std::vector<ofxOscMessage> out;
    // The ASSERTs on success and size guard `out[0]`: after a failed parse there may be no message
    // to index.
    ASSERT_TRUE(parse(b, out).ok());
    ASSERT_EQ(out.size(), 1u);
    const ofxOscMessage& m = out[0];
    EXPECT_EQ(m.getAddress(), "/all");
    ASSERT_EQ(m.getNumArgs(), 14);
    const std::string tags = "ihfdsScmTFIbtr";
    for (int i = 0; i < 14; ++i) EXPECT_EQ(m.getArgType(i), tags[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(m.getArgAsInt32(0), -7);
    EXPECT_EQ(m.getArgAsInt64(1), -(std::int64_t(1) << 40));
    // 1.5 and -2.25 are exact in binary, so plain equality is enough here and for the double
    // below.
    EXPECT_EQ(m.getArgAsFloat(2), 1.5f);
    EXPECT_EQ(m.getArgAsDouble(3), -2.25);
    EXPECT_EQ(m.getArgAsString(4), "text");
    EXPECT_EQ(m.getArgAsSymbol(5), "sym");
    EXPECT_EQ(m.getArgAsChar(6), 'x');
    EXPECT_EQ(m.getArgAsMidiMessage(7), 0x01903C7Fu);
    EXPECT_TRUE(m.getArgAsBool(8));
    EXPECT_FALSE(m.getArgAsBool(9));
    EXPECT_TRUE(m.getArgAsTrigger(10));
    EXPECT_EQ(m.getArgAsBlob(11), (std::vector<unsigned char>{1, 2, 3, 4, 5}));
    EXPECT_EQ(m.getArgAsTimetag(12), 0x0000000100000002ULL);
    EXPECT_EQ(m.getArgAsRgbaColor(13), 0xFF8000C0u);
}

// The integers sit at the ends of their ranges, where a sign or widening mistake shows. The 64-bit
// one comes last, so it also proves that the three before it consumed 4, 4 and 8 bytes.
TEST(OscParser, SpecialFloatsAndExtremeIntegersKeepTheirBits) {
    OscBytes b;
    b.str("/x")
        .str(",ifdh")
        .i32(INT32_MIN)
        .f32(std::numeric_limits<float>::infinity())
        .f64(std::nan(""))
        .i64(INT64_MAX);
    std::vector<ofxOscMessage> out;
    ASSERT_TRUE(parse(b, out).ok());
    EXPECT_EQ(out[0].getArgAsInt32(0), INT32_MIN);
    EXPECT_TRUE(std::isinf(out[0].getArgAsFloat(1)));
    // NaN compares unequal even to itself, so only `isnan` can check it.
    EXPECT_TRUE(std::isnan(out[0].getArgAsDouble(2)));
    EXPECT_EQ(out[0].getArgAsInt64(3), INT64_MAX);
}

// N, [ and ] take no data bytes and yield no argument. The values around them must close up:
// ",fNf" gives arguments 0 and 1, not 0 and 2.
TEST(OscParser, NilAndArrayMarkersAreLeftOutAndCounted) {
    struct Case {
        const char* name;
        OscBytes bytes;
        std::vector<float> values;
        // How many marker characters the tags hold. Opening and closing brackets count separately,
        // so ",[f[f]]" has four and an empty array two.
        std::uint32_t markers;
    };
    std::vector<Case> cases = {
        {"nil between floats", OscBytes().str("/n").str(",fNf").f32(1.5f).f32(2.5f), {1.5f, 2.5f}, 1},
        {"array of two", OscBytes().str("/a").str(",[ff]").f32(1).f32(2), {1, 2}, 2},
        {"nested arrays", OscBytes().str("/a").str(",[f[f]]").f32(1).f32(2), {1, 2}, 4},
        {"empty array", OscBytes().str("/a").str(",[]"), {}, 2},
        {"plain", OscBytes().str("/p").str(",f").f32(3), {3}, 0},
    };
    for (const Case& c : cases) {
        std::vector<ofxOscMessage> out;
        std::vector<ofxOscSkippedMarkers> skipped;
        ASSERT_TRUE(parse(c.bytes, out, &skipped).ok()) << c.name;
        ASSERT_EQ(out.size(), 1u) << c.name;
        ASSERT_EQ(out[0].getNumArgs(), static_cast<int>(c.values.size())) << c.name;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            // The type is checked as well as the value, so a marker that slipped in as an argument
            // would be caught by its tag.
            EXPECT_EQ(out[0].getArgType(static_cast<int>(i)), 'f') << c.name;
            EXPECT_EQ(out[0].getArgAsFloat(static_cast<int>(i)), c.values[i]) << c.name;
        }
        // A message without markers gets no entry at all, rather than an entry with a count of
        // zero.
        if (c.markers == 0) {
            EXPECT_TRUE(skipped.empty()) << c.name;
        } else {
            // All markers of one message share a single entry, whatever their kind or depth.
            ASSERT_EQ(skipped.size(), 1u) << c.name;
            EXPECT_EQ(skipped[0].message, 0u) << c.name;
            EXPECT_EQ(skipped[0].count, c.markers) << c.name;
        }
    }
}

// A message may end right after its address, or carry a lone ",". Both are well formed and both
// deliver a message. The parser takes the address as it is: it may be empty or lack the leading
// slash.
TEST(OscParser, MessagesWithoutArgumentsAndTheEmptyAddress) {
    struct Case {
        const char* name;
        OscBytes bytes;
        std::string address;
    };
    // An OSC string ends in at least one NUL and is then padded to a multiple of four. "/abc"
    // therefore takes eight bytes, and the empty address takes four NULs, after which the type
    // tags begin at offset 4.
    std::vector<Case> cases = {
        {"no type tag string", OscBytes().str("/alone"), "/alone"},
        {"empty type tag string", OscBytes().str("/empty").str(","), "/empty"},
        {"empty address", OscBytes().str("").str(",i").i32(3), ""},
        {"address of four bytes pads to eight", OscBytes().str("/abc").str(","), "/abc"},
        {"address without a slash", OscBytes().str("plain").str(","), "plain"},
    };
    for (const Case& c : cases) {
        std::vector<ofxOscMessage> out;
        ASSERT_TRUE(parse(c.bytes, out).ok()) << c.name;
        ASSERT_EQ(out.size(), 1u) << c.name;
        EXPECT_EQ(out[0].getAddress(), c.address) << c.name;
    }
    // The table compares addresses only. This repeats the empty address to show that the argument
    // behind it is read as well.
    std::vector<ofxOscMessage> out;
    ASSERT_TRUE(parse(OscBytes().str("").str(",i").i32(3), out).ok());
    EXPECT_EQ(out[0].getNumArgs(), 1);
}

// A message with one float. With an address of up to three characters it takes 12 bytes: 4 for the
// address, 4 for ",f" and 4 for the value.
OscBytes message(const std::string& address, float v) { return OscBytes().str(address).str(",f").f32(v); }

// The values 1 to 4 number the messages in the order they must come out. "/c" lies two bundles
// deep yet has to arrive before "/d", which is the outer bundle's own last element.
TEST(OscParser, BundlesDeliverTheirMessagesInOrderAtEveryDepth) {
    OscBytes inner;
    inner.bundleHeader().element(message("/b", 2)).element(OscBytes().bundleHeader().element(message("/c", 3)));
    OscBytes outer;
    outer.bundleHeader().element(message("/a", 1)).element(inner).element(message("/d", 4));

    std::vector<ofxOscMessage> out;
    ASSERT_TRUE(parse(outer, out).ok());
    ASSERT_EQ(out.size(), 4u);
    const char* addresses[] = {"/a", "/b", "/c", "/d"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(out[static_cast<std::size_t>(i)].getAddress(), addresses[i]);
        EXPECT_EQ(out[static_cast<std::size_t>(i)].getArgAsFloat(0), float(i + 1));
    }

    // Sixteen bytes, the "#bundle" string and a time tag with no elements: success with nothing
    // delivered, so callers can't take `ok()` to mean that `out` has grown.
    std::vector<ofxOscMessage> none;
    ASSERT_TRUE(parse(OscBytes().bundleHeader(), none).ok()) << "an empty bundle is well formed";
    EXPECT_TRUE(none.empty());
}

// A level of nesting takes 20 bytes (the element size and the bundle header), so the largest UDP payload
// over IPv4, 65,507 bytes, holds 3,275 levels around the 4-byte message "/". Every depth is delivered.
constexpr int kDeepestBundle = 3275;

TEST(OscParser, BundlesNestedAsDeepAsADatagramHoldsAreDelivered) {
    // "/" alone is a whole message of 4 bytes, the smallest that still has a visible address.
    // 3,275 levels of 20 bytes add 65,500, which makes 65,504; one more level would need 65,524.
    const OscBytes deepest = OscBytes::nestedBundles(OscBytes().str("/"), kDeepestBundle);
    ASSERT_EQ(deepest.size(), 65504u);
    // The depths lie on both sides of 16 and 32 levels, then go far beyond. At the greatest depth
    // the 16-byte "/deep" message makes 65,516 bytes, more than UDP could carry, but the parser is
    // called directly and sets no such limit.
    for (const int depth : {1, 16, 17, 32, 33, 100, kDeepestBundle}) {  // 32 levels are kept in place
        const OscBytes b = OscBytes::nestedBundles(message("/deep", 1), depth);
        std::vector<ofxOscMessage> out;
        ASSERT_TRUE(parse(b, out).ok()) << depth;
        ASSERT_EQ(out.size(), 1u) << depth;
        EXPECT_EQ(out[0].getAddress(), "/deep");
        EXPECT_EQ(out[0].getArgAsFloat(0), 1.0f);
    }
    std::vector<ofxOscMessage> out;
    ASSERT_TRUE(parse(deepest, out).ok());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].getAddress(), "/");
}

// A message before and after the inner bundle at every level: each bundle's elements come in order, the
// inner bundle's messages at its place, so the levels read 0 .. n-1 going in and n-1 .. 0 coming out.
TEST(OscParser, DeepBundlesKeepTheirOrder) {
    const int levels = 1000;
    // The innermost bundle takes 36 bytes and each level around it 56: the header 16, "/in" 16
    // with its size, the inner bundle's size 4, and "/out" 20 with its size. A thousand levels
    // come to 56,036 bytes, within one datagram.
    OscBytes b = OscBytes().bundleHeader().element(message("/mid", 0));
    // Built from the inside out, so the count runs down and level 0 ends up outermost. Each round
    // reads the old `b` while building the new bundle, and only then replaces it.
    for (int level = levels - 1; level >= 0; --level) {
        b = OscBytes()
                .bundleHeader()
                .element(OscBytes().str("/in").str(",i").i32(level))
                .element(b)
                .element(OscBytes().str("/out").str(",i").i32(level));
    }
    ASSERT_LE(b.size(), 65507u);
    std::vector<ofxOscMessage> out;
    ASSERT_TRUE(parse(b, out).ok());
    ASSERT_EQ(out.size(), 2u * levels + 1u);
    for (int level = 0; level < levels; ++level) {
        const ofxOscMessage& in = out[static_cast<std::size_t>(level)];
        // The closing messages mirror the opening ones: for level 0 this is index 2000, the last,
        // and for level 999 it is index 1001, just behind "/mid" at 1000.
        const ofxOscMessage& back = out[out.size() - 1 - static_cast<std::size_t>(level)];
        ASSERT_EQ(in.getAddress(), "/in") << level;
        ASSERT_EQ(in.getArgAsInt32(0), level);
        ASSERT_EQ(back.getAddress(), "/out") << level;
        ASSERT_EQ(back.getArgAsInt32(0), level);
    }
    EXPECT_EQ(out[levels].getAddress(), "/mid");
}

// A fault at the deepest level drops the whole datagram, with the offset where it lies.
TEST(OscParser, FaultDeepInsideDropsTheDatagram) {
    struct Case {
        const char* name;
        OscBytes innermost;
        E error;
        // Counted from the innermost item's own first byte; the test adds the bytes of the levels
        // around it.
        std::size_t offsetInInnermost;
    };
    // In the third case the size announces 8 bytes where 4 remain. The fault is reported at the
    // size field, offset 16, right after the bundle header, not at the data.
    const Case cases[] = {
        {"message without its NUL", OscBytes().raw("/abc"), E::unterminatedAddress, 0},
        {"bundle without its time tag", OscBytes().str("#bundle"), E::truncatedBundle, 0},
        {"element running past its bundle", OscBytes().bundleHeader().i32(8).str("/a"), E::badBundleElementSize, 16},
        {"zero-sized element", OscBytes().bundleHeader().i32(0), E::badBundleElementSize, 16},
    };
    for (const auto& c : cases) {
        // One level fewer than the deepest, because the innermost item may itself be a bundle:
        // 3,274 levels take 65,480 bytes and the longest case 24 more, 65,504 in all.
        const OscBytes b = OscBytes::nestedBundles(c.innermost, kDeepestBundle - 1);
        std::vector<ofxOscMessage> out(1);  // messages already there stay as they are
        const ofxOscParseResult r = parse(b, out);
        EXPECT_EQ(r.error, c.error) << c.name;
        // Each level puts a 16-byte header and a 4-byte size before its content, so the innermost
        // item starts at 65,480 and a fault at its offset 16 is reported at 65,496.
        EXPECT_EQ(r.offset, 20u * (kDeepestBundle - 1) + c.offsetInInnermost) << c.name;
        EXPECT_EQ(out.size(), 1u) << c.name;
    }
}

// `message` indexes the caller's vector, not the datagram. With two messages already present, "/a"
// lands at 2 and "/n" at 3, and only "/n" has an entry.
TEST(OscParser, SkippedMarkerIndicesPointIntoTheOutput) {
    OscBytes b;
    b.bundleHeader().element(message("/a", 1)).element(OscBytes().str("/n").str(",N"));
    std::vector<ofxOscMessage> out(2);  // messages already there keep their places
    std::vector<ofxOscSkippedMarkers> skipped;
    ASSERT_TRUE(parse(b, out, &skipped).ok());
    ASSERT_EQ(out.size(), 4u);
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].message, 3u);
    EXPECT_EQ(out[3].getAddress(), "/n");
    EXPECT_EQ(out[3].getNumArgs(), 0);
}

// Each row holds one fault with the exact offset expected for it. Whatever the fault, neither
// output list may change, even when good messages came before it.
TEST(OscParser, MalformedDatagramsAreRejectedWholeWithTheirFault) {
    struct Case {
        const char* name;
        OscBytes bytes;
        E error;
        std::size_t offset;
    };
    // 12 bytes long; the rows below that compute sizes and offsets from it depend on
    // `good.size()`.
    const OscBytes good = message("/ok", 1);
    // Offsets point at the offending byte or field. In ",iq" after "/a" the comma is at 4, so q is
    // at 6; an unclosed array is noticed only where the tags end, at 7. The total size is checked
    // first: a blob lacking its padding fails as a 15-byte datagram. INT32_MAX as a blob size
    // can't be rounded up to four within 32 signed bits. In the last row the second message starts
    // at 16 + 4 + 12 + 4 = 36 and its x is at 41.
    std::vector<Case> cases = {
        {"zero size", OscBytes(), E::emptyDatagram, 0},
        {"size not a multiple of four", OscBytes().str("/a").str(",i").i32(1).u8(0), E::sizeNotMultipleOfFour, 13},
        {"unterminated address", OscBytes().raw("/abc"), E::unterminatedAddress, 0},
        {"unterminated long address", OscBytes().raw("/abcdefg"), E::unterminatedAddress, 0},
        {"non-zero address padding", OscBytes().raw("/a").u8(0).u8('x'), E::badPadding, 3},
        {"address padding overwritten by type tags", OscBytes().raw("/abcd").u8(0).raw(",i").i32(0).i32(1),
         E::badPadding, 6},
        {"data without type tags", OscBytes().str("/a").i32(1), E::missingTypeTags, 4},
        {"unterminated type tags", OscBytes().str("/a").raw(",iii"), E::unterminatedTypeTags, 4},
        {"non-zero type tag padding", OscBytes().str("/a").raw(",i").u8(0).u8(1).i32(1), E::badPadding, 7},
        {"unknown type tag", OscBytes().str("/a").str(",iq").i32(1).i32(2), E::unknownTypeTag, 6},
        {"int past the end", OscBytes().str("/a").str(",ii").i32(1), E::argumentPastEnd, 12},
        {"int64 past the end", OscBytes().str("/a").str(",h").i32(1), E::argumentPastEnd, 8},
        {"double past the end", OscBytes().str("/a").str(",fd").f32(1).i32(0), E::argumentPastEnd, 12},
        {"string missing", OscBytes().str("/a").str(",s"), E::argumentPastEnd, 8},
        {"unterminated string", OscBytes().str("/a").str(",s").raw("abcd"), E::unterminatedString, 8},
        {"string padding non-zero", OscBytes().str("/a").str(",s").raw("ab").u8(0).u8(7), E::badPadding, 11},
        {"too much argument data", OscBytes().str("/a").str(",i").i32(1).i32(2), E::trailingBytes, 12},
        {"data for no tags", OscBytes().str("/a").str(",").i32(2), E::trailingBytes, 8},
        {"blob size missing", OscBytes().str("/a").str(",b"), E::argumentPastEnd, 8},
        {"blob longer than datagram", OscBytes().str("/a").str(",b").i32(8).i32(0), E::badBlobSize, 8},
        {"blob size negative", OscBytes().str("/a").str(",b").i32(-4).i32(0), E::badBlobSize, 8},
        {"blob size huge", OscBytes().str("/a").str(",b").i32(INT32_MAX).i32(0), E::badBlobSize, 8},
        {"blob padding missing at the end", OscBytes().str("/a").str(",b").i32(3).raw("abc"), E::sizeNotMultipleOfFour,
         15},
        {"blob padding non-zero", OscBytes().str("/a").str(",b").i32(3).raw("abcd"), E::badPadding, 15},
        {"array never closed", OscBytes().str("/a").str(",[f").f32(1), E::unbalancedArray, 7},
        {"array closed but not opened", OscBytes().str("/a").str(",f]").f32(1), E::unbalancedArray, 6},
        {"bundle without time tag", OscBytes().str("#bundle").i32(0), E::truncatedBundle, 0},
        {"bundle element past the end", OscBytes().bundleHeader().i32(64).bytes(good.get()), E::badBundleElementSize,
         16},
        {"bundle element size not a multiple of four",
         OscBytes().bundleHeader().i32(static_cast<std::int32_t>(good.size()) - 2).bytes(good.get()),
         E::badBundleElementSize, 16},
        {"bundle element of zero size", OscBytes().bundleHeader().i32(0), E::badBundleElementSize, 16},
        {"bundle element size negative", OscBytes().bundleHeader().i32(-8).i32(0).i32(0), E::badBundleElementSize, 16},
        {"bad message after a good one",
         OscBytes().bundleHeader().element(good).element(OscBytes().str("/a").str(",x")), E::unknownTypeTag,
         16 + 4 + good.size() + 4 + 5},
    };
    for (const Case& c : cases) {
        std::vector<ofxOscMessage> out(1);  // what was there before stays, nothing is added
        // The address marks the earlier message, so replacing it would be noticed as well as
        // adding to it.
        out[0].setAddress("/before");
        std::vector<ofxOscSkippedMarkers> skipped;
        const ofxOscParseResult r = parse(c.bytes, out, &skipped);
        EXPECT_EQ(r.error, c.error) << c.name << ": " << ofxOscParseErrorText(r.error);
        EXPECT_EQ(r.offset, c.offset) << c.name;
        ASSERT_EQ(out.size(), 1u) << c.name;
        EXPECT_EQ(out[0].getAddress(), "/before") << c.name;
        EXPECT_TRUE(skipped.empty()) << c.name;
    }
}

TEST(OscParser, ReadsNothingPastTheGivenSize) {
    // A valid message followed, in memory, by bytes that would complete a longer one: the size rules.
    OscBytes b = OscBytes().str("/a").str(",ii").i32(1).i32(2);
    std::vector<ofxOscMessage> out;
    // Cut to 12 bytes, the datagram ends where the second integer would begin. Its four bytes are
    // still in the buffer, so a parser that looked beyond the size would succeed here instead of
    // failing.
    EXPECT_EQ(ofxOscParseDatagram(b.get().data(), b.size() - 4, out).error, E::argumentPastEnd);
    EXPECT_TRUE(out.empty());
}

}  // namespace
