/*
 * Writes and reads a menu as nested item lists. Both directions recurse on MIS_SUBMENU, the only
 * sign in the data that another list follows, so they must test it alike. A failure at any depth
 * makes decode return nothing rather than a partial menu.
 */
#include "pm/resources/menu_template.h"

#include "pm/resources/byte_reader.h"
#include "pm/resources/byte_writer.h"

#include "pmwin.h"

namespace pm::resources {
namespace {

// Deeper nesting than any real menu; bounds the recursion on damaged data.
constexpr int kMaxDepth = 16;

void writeItems(ByteWriter& out, const std::vector<MenuItem>& items) {
    out.u16(static_cast<std::uint16_t>(items.size()));
    for (const auto& item : items) {
        out.u16(item.style);
        out.u16(item.attribute);
        out.u16(item.id);
        out.counted(item.text);
        // Submenu items without the style bit are not written; with the bit, an empty submenu
        // still writes its zero count, which readItems expects.
        if (item.style & MIS_SUBMENU)
            writeItems(out, item.submenu);
    }
}

bool readItems(ByteReader& in, std::vector<MenuItem>& items, int depth) {
    // The outermost list has depth 0, so a list at depth 16 is still read and one at 17 fails the
    // whole menu.
    if (depth > kMaxDepth)
        return false;
    std::uint16_t count = in.u16();
    for (std::uint16_t i = 0; i < count && in.ok(); ++i) {
        MenuItem item;
        item.style = in.u16();
        item.attribute = in.u16();
        item.id = in.u16();
        item.text = in.counted();
        if ((item.style & MIS_SUBMENU) && !readItems(in, item.submenu, depth + 1))
            return false;
        items.push_back(std::move(item));
    }
    return in.ok();
}

} // namespace

std::vector<std::uint8_t> MenuTemplate::encode() const {
    ByteWriter out;
    out.u16(codepage);
    writeItems(out, items);
    return out.take();
}

std::optional<MenuTemplate> MenuTemplate::decode(std::span<const std::uint8_t> data) {
    ByteReader in(data);
    MenuTemplate menu;
    menu.codepage = in.u16();
    if (!readItems(in, menu.items, 0))
        return std::nullopt;
    return menu;
}

std::optional<MenuTemplate> loadMenu(std::uint16_t id, const ResourceBlob& blob) {
    auto data = blob.find(RT_MENU, id);
    return data ? MenuTemplate::decode(*data) : std::nullopt;
}

} // namespace pm::resources
