// An accelerator table resource (RT_ACCELTABLE).
//
// Data, laid out like the window system's ACCELTABLE: u16 entry count,
// u16 code page, then per entry u16 fs (AF_*), u16 key, u16 cmd.
#pragma once

#include "pm/resources/format.h"
#include "pm/resources/resource_blob.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pm::resources {

struct AccelEntry {
    std::uint16_t fs = 0;  // AF_* flags
    std::uint16_t key = 0; // VK_* with AF_VIRTUALKEY, a character with AF_CHAR
    std::uint16_t cmd = 0;

    bool operator==(const AccelEntry&) const = default;
};

struct AccelTable {
    std::uint16_t codepage = kDefaultCodepage;
    std::vector<AccelEntry> entries;

    bool operator==(const AccelTable&) const = default;

    std::vector<std::uint8_t> encode() const;
    static std::optional<AccelTable> decode(std::span<const std::uint8_t> data);
};

std::optional<AccelTable> loadAccelTable(std::uint16_t id,
                                         const ResourceBlob& blob = ResourceBlob::linked());

} // namespace pm::resources
