// Builds whole OSC 1.0 messages and bundles for the tests from typed arguments (on OscBytes, which
// builds them byte by byte), and sends datagrams to 127.0.0.1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "osc_bytes.h"

class OscEncoder {
public:
    // A message: the address, then the type tag string built from the arguments added.
    explicit OscEncoder(const std::string& address) : address_(address) {}

    OscEncoder& i(std::int32_t v);
    OscEncoder& h(std::int64_t v);
    OscEncoder& f(float v);
    OscEncoder& d(double v);
    OscEncoder& s(const std::string& v);
    // A tag that carries no data: T, F, N, I, [ or ].
    OscEncoder& tag(char t);
    // Any tag with its payload as it goes on the wire (the caller pads it to a multiple of 4).
    OscEncoder& arg(char t, const std::vector<std::uint8_t>& payload);
    OscEncoder& blob(const std::vector<std::uint8_t>& bytes);

    std::vector<std::uint8_t> bytes() const;

    // A bundle of elements (messages or bundles) with an immediate time tag.
    static std::vector<std::uint8_t> bundle(const std::vector<std::vector<std::uint8_t>>& elements);

private:
    std::string address_;
    std::string tags_ = ",";
    OscBytes data_;  // the arguments' bytes, in order
};

// A UDP port on 127.0.0.1 that nobody was bound to a moment ago.
int freeUdpPort();

// Sends one datagram to 127.0.0.1:port; true when the whole datagram was sent.
bool sendDatagram(int port, const std::vector<std::uint8_t>& datagram);
