// The datagram parser alone, on one thread: a message, a bundle of three, and bundles nested 16 deep and
// as deep as the largest datagram holds (3,275 levels), in nanoseconds per datagram.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ofxOscParser.h"

namespace {

using Bytes = std::vector<unsigned char>;

void putString(Bytes& b, const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    do b.push_back(0);
    while (b.size() % 4);
}

void put32(Bytes& b, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
}

Bytes message(std::uint32_t n) {
    Bytes b;
    putString(b, "/bench");
    putString(b, ",i");
    put32(b, n);
    return b;
}

void putBundleHeader(Bytes& b) {
    putString(b, "#bundle");
    put32(b, 0);
    put32(b, 1);
}

Bytes bundleOfThree() {
    Bytes b;
    putBundleHeader(b);
    for (std::uint32_t i = 0; i < 3; ++i) {
        const Bytes m = message(i);
        put32(b, static_cast<std::uint32_t>(m.size()));
        b.insert(b.end(), m.begin(), m.end());
    }
    return b;
}

// `depth` bundles, each the one element of the one around it, around a 4-byte message "/".
Bytes nested(int depth) {
    Bytes b;
    for (int level = 0; level < depth; ++level) {
        putBundleHeader(b);
        put32(b, static_cast<std::uint32_t>(20 * (depth - 1 - level) + 4));
    }
    putString(b, "/");
    return b;
}

void parse(benchmark::State& state, const Bytes& datagram) {
    std::vector<ofxOscMessage> out;
    for (auto _ : state) {
        out.clear();
        const ofxOscParseResult r = ofxOscParseDatagram(datagram.data(), datagram.size(), out);
        if (!r.ok()) state.SkipWithError(ofxOscParseErrorText(r.error));
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_Message(benchmark::State& state) { parse(state, message(7)); }
void BM_BundleOfThree(benchmark::State& state) { parse(state, bundleOfThree()); }
void BM_Nested(benchmark::State& state) { parse(state, nested(static_cast<int>(state.range(0)))); }

BENCHMARK(BM_Message);
BENCHMARK(BM_BundleOfThree);
BENCHMARK(BM_Nested)->Arg(16)->Arg(3275);

}  // namespace

BENCHMARK_MAIN();
