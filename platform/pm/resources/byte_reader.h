// Bounds-checked little-endian reading of resource data. A read past the end
// yields zeros and marks the reader failed, so decoders check ok() once at
// the end instead of after every field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace pm::resources {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }

    void seek(std::size_t pos) {
        if (pos > bytes_.size()) {
            ok_ = false;
            pos = bytes_.size();
        }
        pos_ = pos;
    }

    std::span<const std::uint8_t> take(std::size_t n) {
        if (n > remaining()) {
            ok_ = false;
            pos_ = bytes_.size();
            return {};
        }
        auto part = bytes_.subspan(pos_, n);
        pos_ += n;
        return part;
    }

    std::uint8_t u8() { return static_cast<std::uint8_t>(little(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(little(2)); }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::uint32_t u32() { return little(4); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }

    // A u16 byte count followed by that many bytes.
    std::string counted() {
        auto part = take(u16());
        return std::string(part.begin(), part.end());
    }

private:
    std::uint32_t little(std::size_t n) {
        std::uint32_t value = 0;
        auto part = take(n);
        for (std::size_t i = 0; i < part.size(); ++i)
            value |= static_cast<std::uint32_t>(part[i]) << (8 * i);
        return value;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

} // namespace pm::resources
