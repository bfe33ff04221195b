// Little-endian building of resource data, the counterpart of ByteReader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace pm::resources {

class ByteWriter {
public:
    void u8(std::uint8_t v) { bytes_.push_back(v); }
    void u16(std::uint16_t v) { little(v, 2); }
    void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
    void u32(std::uint32_t v) { little(v, 4); }
    void bytes(std::span<const std::uint8_t> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    void bytes(std::string_view s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }

    // A u16 byte count followed by the bytes; longer strings are cut, which
    // the compiler prevents by refusing them.
    void counted(std::string_view s) {
        auto n = s.size() > 0xFFFF ? std::size_t{0xFFFF} : s.size();
        u16(static_cast<std::uint16_t>(n));
        bytes(s.substr(0, n));
    }

    void alignTo(std::size_t alignment) {
        while (bytes_.size() % alignment != 0)
            bytes_.push_back(0);
    }

    std::size_t size() const { return bytes_.size(); }
    std::vector<std::uint8_t>& data() { return bytes_; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    void little(std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }

    std::vector<std::uint8_t> bytes_;
};

} // namespace pm::resources
