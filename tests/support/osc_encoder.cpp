#include "osc_encoder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {
void putString(std::vector<std::uint8_t>& out, const std::string& s) {
    out.insert(out.end(), s.begin(), s.end());
    do out.push_back(0);
    while (out.size() % 4);
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
    for (int k = bytes - 1; k >= 0; --k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}
}  // namespace

OscEncoder& OscEncoder::i(std::int32_t v) {
    tags_ += 'i';
    putBigEndian(data_, static_cast<std::uint32_t>(v), 4);
    return *this;
}

OscEncoder& OscEncoder::h(std::int64_t v) {
    tags_ += 'h';
    putBigEndian(data_, static_cast<std::uint64_t>(v), 8);
    return *this;
}

OscEncoder& OscEncoder::f(float v) {
    tags_ += 'f';
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    putBigEndian(data_, bits, 4);
    return *this;
}

OscEncoder& OscEncoder::d(double v) {
    tags_ += 'd';
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    putBigEndian(data_, bits, 8);
    return *this;
}

OscEncoder& OscEncoder::s(const std::string& v) {
    tags_ += 's';
    putString(data_, v);
    return *this;
}

OscEncoder& OscEncoder::tag(char t) {
    tags_ += t;
    return *this;
}

OscEncoder& OscEncoder::arg(char t, const std::vector<std::uint8_t>& payload) {
    tags_ += t;
    data_.insert(data_.end(), payload.begin(), payload.end());
    return *this;
}

OscEncoder& OscEncoder::blob(const std::vector<std::uint8_t>& bytes) {
    tags_ += 'b';
    putBigEndian(data_, bytes.size(), 4);
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    while (data_.size() % 4) data_.push_back(0);
    return *this;
}

std::vector<std::uint8_t> OscEncoder::bytes() const {
    std::vector<std::uint8_t> out;
    putString(out, address_);
    putString(out, tags_);
    out.insert(out.end(), data_.begin(), data_.end());
    return out;
}

std::vector<std::uint8_t> OscEncoder::bundle(const std::vector<std::vector<std::uint8_t>>& elements) {
    std::vector<std::uint8_t> out;
    putString(out, "#bundle");
    putBigEndian(out, 1, 8);  // the time tag "immediately"
    for (const auto& e : elements) {
        putBigEndian(out, e.size(), 4);
        out.insert(out.end(), e.begin(), e.end());
    }
    return out;
}

int freeUdpPort() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = -1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

bool sendDatagram(int port, const std::vector<std::uint8_t>& datagram) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const ssize_t sent = sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&addr),
                                sizeof addr);
    close(fd);
    return sent == static_cast<ssize_t>(datagram.size());
}
