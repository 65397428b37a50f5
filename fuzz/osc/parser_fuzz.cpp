// libFuzzer harness for the OSC datagram parser: any bytes must parse or fail cleanly, and every message it
// delivers must hold arguments whose bytes lie inside the message.
#include "ofLog.h"
#include "ofxOscParser.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        ofSetLogLevel(OF_LOG_SILENT);  // wrong-type getters would log on every run
        return true;
    }();
    (void)quiet;

    std::vector<ofxOscMessage> out;
    std::vector<ofxOscSkippedMarkers> skipped;
    const ofxOscParseResult r = ofxOscParseDatagram(data, size, out, &skipped);
    if (!r.ok()) {
        if (!out.empty() || !skipped.empty() || r.offset > size) __builtin_trap();
        return 0;
    }
    if (size == 0 || size % 4 != 0) __builtin_trap();
    for (const ofxOscSkippedMarkers& s : skipped)
        if (s.message >= out.size() || s.count == 0) __builtin_trap();

    std::size_t bytes = 0;
    for (ofxOscMessage& m : out) {
        if (m.getAddress().size() >= size) __builtin_trap();
        for (int i = 0; i < m.getNumArgs(); ++i) {
            const ofxOscArg& a = m.args()[static_cast<std::size_t>(i)];
            if (std::size_t(a.pos) + a.size > m.pool().size()) __builtin_trap();
            switch (m.getArgType(i)) {
                case 's':
                case 'S': bytes += m.getArgAsString(i).size(); break;
                case 'b': bytes += m.getArgAsBlob(i).size(); break;
                default: bytes += static_cast<std::size_t>(m.getArgAsDouble(i) != 0.0); break;
            }
        }
    }
    if (bytes > size * 2) __builtin_trap();
    return 0;
}
