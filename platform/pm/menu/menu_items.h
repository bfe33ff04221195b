// The items of one menu window, in order: what the MM_* messages query and
// change, and what drawing and menu mode walk through.
#pragma once

#include "pmwin.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm::menu {

// The marked character of a code page 850 item text ("~x" marks x), if it has
// one. "~~" is a literal tilde, not a mark.
std::optional<char32_t> mnemonicOf(std::string_view cp850Text);

struct Item {
    MENUITEM info{};  // iPosition is filled in when the item is queried
    std::string text; // code page 850; "~" marks the mnemonic, "\t" starts the hint

    std::string label() const; // the text before the hint
    std::string hint() const;  // the text after "\t", shown right-aligned
    bool isSeparator() const { return (info.afStyle & MIS_SEPARATOR) != 0; }
    bool hasSubmenu() const { return (info.afStyle & MIS_SUBMENU) && info.hwndSubMenu; }
    // Whether the user can select it: not a separator, static or disabled.
    bool selectable() const;
};

class MenuItems {
public:
    int count() const { return static_cast<int>(items_.size()); }
    bool valid(int index) const { return index >= 0 && index < count(); }
    Item& at(int index) { return items_.at(static_cast<size_t>(index)); }
    const Item& at(int index) const { return items_.at(static_cast<size_t>(index)); }

    // Position of the first item with this id, or -1.
    int indexOf(USHORT id) const;
    // Inserts at position (MIT_END or past the end appends); returns where.
    int insert(const MENUITEM& info, std::string text);
    Item removeAt(int index);

    // The next selectable item after from in direction step (+1 or -1),
    // wrapping around; from -1 starts at the first (or last) item. -1 when
    // nothing is selectable.
    int nextSelectable(int from, int step) const;
    // The first item whose mnemonic is ch (any case), or -1.
    int mnemonicIndex(char32_t ch) const;

private:
    std::vector<Item> items_;
};

} // namespace pm::menu
