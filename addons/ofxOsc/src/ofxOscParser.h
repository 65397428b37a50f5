// The OSC 1.0 datagram parser: a pure function from the bytes of one UDP datagram to its messages, in order
// (bundles inside bundles at their place; time tags are read and ignored), or to the first fault found.
// Every length is checked against the end of the datagram before it is read, bundles nest as deep as the
// datagram holds them without recursion, and nothing throws. Has no state: any thread may call it.
#pragma once

#include "ofxOscMessage.h"

#include <cstddef>
#include <cstdint>
#include <vector>

enum class ofxOscParseError : std::uint8_t {
    none,
    emptyDatagram,          // zero bytes
    sizeNotMultipleOfFour,  // the datagram or a bundle element
    unterminatedAddress,    // no NUL before the end
    badPadding,             // padding bytes after a string or blob that are not NUL, or missing
    missingTypeTags,        // argument bytes follow the address without a ',' type tag string
    unterminatedTypeTags,
    unknownTypeTag,   // a tag outside i h f d s S c m T F N I b t r [ ]
    argumentPastEnd,  // a number, string or blob size running past the end
    unterminatedString,
    badBlobSize,           // negative, or longer than the rest of the datagram
    unbalancedArray,       // ']' without '[', or '[' never closed
    trailingBytes,         // bytes after the last argument
    truncatedBundle,       // "#bundle" without its time tag
    badBundleElementSize,  // zero, negative, past the end of the bundle, or not a multiple of four
};

// A short phrase for the log: "blob longer than the datagram" ...
const char* ofxOscParseErrorText(ofxOscParseError error);

struct ofxOscParseResult {
    ofxOscParseError error = ofxOscParseError::none;
    std::size_t offset = 0;  // byte offset in the datagram where the fault was found
    bool ok() const { return error == ofxOscParseError::none; }
};

// Nil and array markers are not stored in a message; the parser counts them so the caller can report them.
struct ofxOscSkippedMarkers {
    std::size_t message;  // index in the output vector
    std::uint32_t count;  // nil and '[' ']' markers left out of that message
};

// Appends the datagram's messages to `out`. On a fault nothing is appended (`out` is left as it was given)
// and the result names the fault. `skipped`, when given, gets one entry for each appended message that had
// nil or array markers (and is likewise left as given on a fault).
ofxOscParseResult ofxOscParseDatagram(const void* data, std::size_t size, std::vector<ofxOscMessage>& out,
                                      std::vector<ofxOscSkippedMarkers>* skipped = nullptr);
