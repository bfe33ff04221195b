/*
 * Converts accelerator tables to and from flat resource bytes. encode and decode handle the fields
 * in the same order, so a change to one needs the same change in the other; loadAccelTable finds
 * the bytes in a blob and passes them to decode.
 */
#include "pm/resources/accel_table.h"

#include "pm/resources/byte_reader.h"
#include "pm/resources/byte_writer.h"

#include "pmwin.h"

namespace pm::resources {

std::vector<std::uint8_t> AccelTable::encode() const {
    ByteWriter out;
    out.u16(static_cast<std::uint16_t>(entries.size()));
    out.u16(codepage);
    for (const auto& e : entries) {
        out.u16(e.fs);
        out.u16(e.key);
        out.u16(e.cmd);
    }
    return out.take();
}

std::optional<AccelTable> AccelTable::decode(std::span<const std::uint8_t> data) {
    ByteReader in(data);
    AccelTable table;
    std::uint16_t count = in.u16();
    table.codepage = in.u16();
    // An entry takes 6 bytes, so the count is held against the data before the loop: with 17 bytes
    // left, 17 / 6 = 2 and a count of 3 is refused.
    if (!in.ok() || in.remaining() / 6 < count)
        return std::nullopt;
    for (std::uint16_t i = 0; i < count; ++i) {
        AccelEntry e;
        e.fs = in.u16();
        e.key = in.u16();
        e.cmd = in.u16();
        table.entries.push_back(e);
    }
    if (!in.ok())
        return std::nullopt;
    return table;
}

std::optional<AccelTable> loadAccelTable(std::uint16_t id, const ResourceBlob& blob) {
    auto data = blob.find(RT_ACCELTABLE, id);
    return data ? AccelTable::decode(*data) : std::nullopt;
}

} // namespace pm::resources
