// A menu resource (RT_MENU): the menu bar or a pop-up with its items.
//
// Data: u16 code page, then an item list. An item list is a u16 count and
// that many items; an item is u16 style (MIS_*), u16 attribute (MIA_*),
// u16 id, u16 text length and the text bytes, followed by the submenu's item
// list when the style has MIS_SUBMENU.
#pragma once

#include "pm/resources/format.h"
#include "pm/resources/resource_blob.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pm::resources {

struct MenuItem {
    std::string text; // in the template's code page; "~" marks the mnemonic, "\t" the hint
    std::uint16_t style = 0;
    std::uint16_t attribute = 0;
    std::uint16_t id = 0;
    std::vector<MenuItem> submenu; // items of a MIS_SUBMENU item

    bool operator==(const MenuItem&) const = default;
};

struct MenuTemplate {
    std::uint16_t codepage = kDefaultCodepage;
    std::vector<MenuItem> items;

    bool operator==(const MenuTemplate&) const = default;

    std::vector<std::uint8_t> encode() const;
    static std::optional<MenuTemplate> decode(std::span<const std::uint8_t> data);
};

std::optional<MenuTemplate> loadMenu(std::uint16_t id,
                                     const ResourceBlob& blob = ResourceBlob::linked());

} // namespace pm::resources
