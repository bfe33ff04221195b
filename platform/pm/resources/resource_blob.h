// A resource file (format.h) as linked into the program or held in memory:
// looks resources up by type and id. The bytes are not copied; they must
// outlive the blob.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pm::resources {

class ResourceBlob {
public:
    struct Entry {
        std::uint16_t type = 0;
        std::uint16_t id = 0;
        std::span<const std::uint8_t> data;
    };

    // An empty blob: finds nothing.
    ResourceBlob() = default;

    // Checks the header and that every entry lies inside the bytes; nullopt
    // for anything else.
    static std::optional<ResourceBlob> open(std::span<const std::uint8_t> bytes);

    // The resources linked into the program (qv_resource_blob), or an empty
    // blob when the program has none or they are damaged.
    static const ResourceBlob& linked();

    std::optional<std::span<const std::uint8_t>> find(std::uint16_t type, std::uint16_t id) const;
    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    // The whole file.
    std::span<const std::uint8_t> bytes() const { return bytes_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::vector<Entry> entries_;
};

} // namespace pm::resources
