// Builds MS-NRBF streams byte by byte, for records our writer never emits.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace fixture {

struct Bytes {
    std::vector<std::uint8_t> b;

    // The appenders return the object itself, so records can be chained in stream order.
    Bytes& u8(int v) {
        b.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    Bytes& i32(std::int32_t v) {
        // Low byte first; the unsigned cast keeps the shift free of sign bits.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Bytes& f32(float v) { return i32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(v))); }
    Bytes& str(const std::string& s) {
        auto n = static_cast<std::uint32_t>(s.size());
        // Length prefix in groups of 7 bits, lowest first, with the high bit set while more
        // follow: 300 becomes 0xAC 0x02. An empty string still writes one 0 byte.
        do {
            std::uint8_t x = n & 0x7F;
            n >>= 7;
            u8(n ? (x | 0x80) : x);
        } while (n);
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& header(std::int32_t rootId) { return u8(0).i32(rootId).i32(-1).i32(1).i32(0); }
    Bytes& library(std::int32_t id, const std::string& name) { return u8(12).i32(id).str(name); }
    Bytes& end() { return u8(11); }
};

}  // namespace fixture
