// Whole OSC messages and bundles built from typed arguments, and datagrams sent to 127.0.0.1.
#include "osc_encoder.h"

#include "osc_bytes.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Collects a message in two parts, the type tags and the argument bytes, and joins them behind the
// address when bytes() is called. Each adding method appends its tag and any data in call order
// and returns the encoder, so calls can be chained. Bundles are assembled from finished byte
// vectors, and the socket functions open and close a socket within one call.
OscEncoder& OscEncoder::i(std::int32_t v) {
    tags_ += 'i';
    data_.i32(v);
    return *this;
}

OscEncoder& OscEncoder::h(std::int64_t v) {
    tags_ += 'h';
    data_.i64(v);
    return *this;
}

OscEncoder& OscEncoder::f(float v) {
    tags_ += 'f';
    data_.f32(v);
    return *this;
}

OscEncoder& OscEncoder::d(double v) {
    tags_ += 'd';
    data_.f64(v);
    return *this;
}

OscEncoder& OscEncoder::s(const std::string& v) {
    tags_ += 's';
    data_.str(v);
    return *this;
}

OscEncoder& OscEncoder::tag(char t) {
    tags_ += t;
    return *this;
}

OscEncoder& OscEncoder::arg(char t, const std::vector<std::uint8_t>& payload) {
    tags_ += t;
    data_.bytes(payload);
    return *this;
}

OscEncoder& OscEncoder::blob(const std::vector<std::uint8_t>& bytes) {
    tags_ += 'b';
    // The count is the length without padding: 5 bytes are written as count 5, the bytes and three
    // zeros, 12 in all. Padding by the total size works only while earlier arguments end on a
    // multiple of 4.
    data_.u32(static_cast<std::uint32_t>(bytes.size())).bytes(bytes);
    while (data_.size() % 4) data_.u8(0);
    return *this;
}

std::vector<std::uint8_t> OscEncoder::bytes() const {
    // Since tags_ starts with a comma, a message without arguments still has a tag string, a comma
    // and three zeros.
    return OscBytes().str(address_).str(tags_).bytes(data_.get()).get();
}

std::vector<std::uint8_t> OscEncoder::bundle(const std::vector<std::vector<std::uint8_t>>& elements) {
    OscBytes out;
    out.bundleHeader(1);  // the time tag "immediately"
    for (const auto& e : elements) out.u32(static_cast<std::uint32_t>(e.size())).bytes(e);
    return out.get();
}

int freeUdpPort() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = -1;
    // The port in addr is still zero, which asks the system to pick a free one; getsockname then
    // reads back its choice.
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
    const ssize_t sent =
        sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    close(fd);
    // UDP gives no receipt, so true means the datagram was handed over whole, not that a receiver
    // got it.
    return sent == static_cast<ssize_t>(datagram.size());
}
