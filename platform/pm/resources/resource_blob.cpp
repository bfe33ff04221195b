/*
 * Opens a resource file held in memory and looks up resources by type and id. open checks the
 * header, the range of each directory entry and the sort order, on which the binary search in find
 * depends. Resource bytes are not copied: entries view the caller's memory, which must outlive the
 * blob and the spans it hands out.
 */
#include "pm/resources/resource_blob.h"

#include "pm/resources/byte_reader.h"
#include "pm/resources/format.h"

#include <algorithm>
#include <cstring>

// Weak, so that a program without resources still links; the generated
// resource source defines them.
extern "C" {
extern const unsigned char qv_resource_blob[] __attribute__((weak));
extern const unsigned long qv_resource_blob_size __attribute__((weak));
}

namespace pm::resources {

std::optional<ResourceBlob> ResourceBlob::open(std::span<const std::uint8_t> bytes) {
    ByteReader reader(bytes);
    auto magic = reader.take(sizeof kMagic);
    if (!reader.ok() || std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    if (reader.u16() != kFormatVersion)
        return std::nullopt;
    std::uint16_t count = reader.u16();
    // Checked before reserve and the loop, so a damaged count cannot ask for more entries than the
    // data can hold.
    if (!reader.ok() || reader.remaining() / kEntrySize < count)
        return std::nullopt;

    ResourceBlob blob;
    blob.bytes_ = bytes;
    blob.entries_.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        Entry entry;
        entry.type = reader.u16();
        entry.id = reader.u16();
        std::uint32_t offset = reader.u32();
        std::uint32_t size = reader.u32();
        // Adding the two 32-bit values could wrap: 0xFFFFFFF0 + 0x20 gives 0x10. Comparing the
        // offset first keeps the subtraction valid.
        if (offset > bytes.size() || size > bytes.size() - offset)
            return std::nullopt;
        entry.data = bytes.subspan(offset, size);
        blob.entries_.push_back(entry);
    }
    // Sorted order is what the writer promises; rely on it only after checking.
    auto key = [](const Entry& e) { return (std::uint32_t{e.type} << 16) | e.id; };
    // The key has the type in its upper half, so type 4, id 1 is 0x00040001. Using >= refuses
    // duplicates as well as wrong order.
    for (std::size_t i = 1; i < blob.entries_.size(); ++i)
        if (key(blob.entries_[i - 1]) >= key(blob.entries_[i]))
            return std::nullopt;
    return blob;
}

const ResourceBlob& ResourceBlob::linked() {
    static const ResourceBlob blob = [] {
        // An undefined weak symbol has a null address, so both are tested before either is read.
        // Missing or malformed data gives an empty blob, in which every find fails.
        if (qv_resource_blob == nullptr || &qv_resource_blob_size == nullptr)
            return ResourceBlob{};
        std::span<const std::uint8_t> bytes(qv_resource_blob, qv_resource_blob_size);
        return open(bytes).value_or(ResourceBlob{});
    }();
    return blob;
}

std::optional<std::span<const std::uint8_t>> ResourceBlob::find(std::uint16_t type,
                                                                std::uint16_t id) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), std::pair{type, id},
                               [](const Entry& e, std::pair<std::uint16_t, std::uint16_t> k) {
                                   return std::pair{e.type, e.id} < k;
                               });
    // lower_bound gives the first entry not below the key, which may be a different resource or
    // the end.
    if (it == entries_.end() || it->type != type || it->id != id)
        return std::nullopt;
    return it->data;
}

} // namespace pm::resources
