/*
 * Holds a menu's items in display order and answers searches over them by id, by mnemonic and by
 * keyboard step. An item's text is one string, split at the first tab into label and hint.
 * Searches return -1 when nothing fits.
 */
#include "menu/menu_items.h"

#include "gfx/fold_case.h"
#include "gfx/gfx.h"
#include "gfx/mnemonic.h"

namespace pm::menu {

std::optional<char32_t> mnemonicOf(std::string_view text) {
    gfx::MnemonicText parsed = gfx::stripMnemonic(text);
    if (parsed.index < 0)
        return std::nullopt;
    // Item texts are code page 850: the mark is on one byte.
    return gfx::cp850ToUnicode(
        static_cast<unsigned char>(parsed.text[static_cast<std::size_t>(parsed.index)]));
}

std::string Item::label() const {
    // Without a tab, find gives npos and substr returns the whole text.
    return text.substr(0, text.find('\t'));
}

std::string Item::hint() const {
    auto tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

bool Item::selectable() const {
    return !(info.afStyle & (MIS_SEPARATOR | MIS_STATIC)) && !(info.afAttribute & MIA_DISABLED);
}

int MenuItems::indexOf(USHORT id) const {
    for (int i = 0; i < count(); ++i)
        if (items_[static_cast<size_t>(i)].info.id == id)
            return i;
    return -1;
}

int MenuItems::insert(const MENUITEM& info, std::string text) {
    int at = info.iPosition;
    // A negative or too large position appends.
    if (at < 0 || at > count())
        at = count();
    Item item{info, std::move(text)};
    items_.insert(items_.begin() + at, std::move(item));
    return at;
}

// The index must be valid; it is not checked here.
Item MenuItems::removeAt(int index) {
    Item item = std::move(at(index));
    items_.erase(items_.begin() + index);
    return item;
}

int MenuItems::nextSelectable(int from, int step) const {
    int n = count();
    if (n == 0)
        return -1;
    // With no valid start, stepping forward tries item 0 first and stepping back the last item.
    int start = valid(from) ? from : (step > 0 ? n - 1 : 0);
    for (int k = 1; k <= n; ++k) {
        // The second modulo wraps negatives: from 0 by -1 among 4 items, -1 becomes 3. At k = n a
        // single step is back at the start, so a lone selectable item finds itself.
        int i = ((start + step * k) % n + n) % n;
        if (items_[static_cast<size_t>(i)].selectable())
            return i;
    }
    return -1;
}

int MenuItems::mnemonicIndex(char32_t ch) const {
    char32_t want = gfx::foldCase(ch);
    for (int i = 0; i < count(); ++i) {
        // Only the label is searched; disabled items match too, and the first match wins.
        auto m = mnemonicOf(items_[static_cast<size_t>(i)].label());
        if (m && gfx::foldCase(*m) == want)
            return i;
    }
    return -1;
}

} // namespace pm::menu
