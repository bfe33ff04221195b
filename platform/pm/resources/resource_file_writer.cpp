/*
 * Sorts the resources by type and id, then writes the header, the entry table and the data, so
 * every offset is worked out before any data is written.
 */
#include "pm/resources/resource_file_writer.h"

#include "pm/resources/byte_writer.h"
#include "pm/resources/format.h"

#include <algorithm>

namespace pm::resources {

std::vector<std::uint8_t> writeResourceFile(std::vector<ResourceData> resources) {
    std::sort(resources.begin(), resources.end(), [](const auto& a, const auto& b) {
        return std::pair{a.type, a.id} < std::pair{b.type, b.id};
    });

    ByteWriter out;
    out.bytes(std::string_view(kMagic, sizeof kMagic));
    out.u16(kFormatVersion);
    out.u16(static_cast<std::uint16_t>(resources.size()));

    std::size_t offset = kHeaderSize + kEntrySize * resources.size();
    for (const auto& r : resources) {
        // The second loop must pad the same way, or entries would point beside their data: with an
        // alignment of 4, an offset of 13 becomes 16.
        offset = (offset + kDataAlignment - 1) / kDataAlignment * kDataAlignment;
        out.u16(r.type);
        out.u16(r.id);
        out.u32(static_cast<std::uint32_t>(offset));
        out.u32(static_cast<std::uint32_t>(r.data.size()));
        offset += r.data.size();
    }
    for (const auto& r : resources) {
        out.alignTo(kDataAlignment);
        out.bytes(r.data);
    }
    return out.take();
}

} // namespace pm::resources
