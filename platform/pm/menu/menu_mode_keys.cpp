// Keyboard in menu mode: Left/Right across the bar, Up/Down in a pull-down,
// Enter chooses, Esc closes one level, a mnemonic letter picks an item, and
// Alt alone or F10 leaves.
#include "menu/lone_alt.h"
#include "menu/menu_mode.h"

namespace pm::menu {

bool MenuMode::key(MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    USHORT vk = CHARMSG_VKEY(mp2);
    char32_t ch = (fs & KC_CHAR) ? CHARMSG_CODEPOINT(mp1, mp2) : 0;
    bool alt = (fs & KC_ALT) != 0;
    if (!active_) {
        // Outside menu mode only a key press with Alt and without Ctrl can start it; anything else
        // is left to the caller.
        if (alt && ch && !(fs & (KC_KEYUP | KC_CTRL)))
            return startWithMnemonic(ch);
        return false;
    }
    // Fed before the release check below, so that it sees key releases as well as presses.
    if (LoneAlt::forThread().feed(fs, vk)) {
        end();
        return true;
    }
    if (fs & KC_KEYUP)
        return true;
    if (fs & KC_VIRTUALKEY) {
        switch (vk) {
        case VK_F10:
            end();
            return true;
        case VK_ESC:
            if (open_.empty())
                end();
            else
                closeLast();
            return true;
        case VK_LEFT:
        case VK_RIGHT:
            horizontal(vk == VK_LEFT ? -1 : 1);
            return true;
        case VK_UP:
        case VK_DOWN:
            vertical(vk == VK_UP ? -1 : 1);
            return true;
        case VK_HOME:
        case VK_END: {
            MenuWindow& d = deepest();
            // Starting from -1, step 1 finds the first selectable item and step -1 the last.
            d.setHilite(d.items().nextSelectable(-1, vk == VK_HOME ? 1 : -1));
            return true;
        }
        case VK_NEWLINE:
        case VK_ENTER: {
            MenuWindow& d = deepest();
            activate(d, d.hilite());
            return true;
        }
        default:
            break;
        }
    }
    // Virtual keys without a case above arrive here too. Even a key that matches nothing counts as
    // used, so it does not reach other windows during menu mode.
    if (ch)
        mnemonic(ch, alt);
    return true;
}

bool MenuMode::startWithMnemonic(char32_t ch) {
    int index = bar_.items().mnemonicIndex(ch);
    // Tested before begin(), so a letter that matches nothing leaves focus and capture untouched.
    if (index < 0 || !bar_.items().at(index).selectable())
        return false;
    begin();
    // A bar item without a submenu is chosen at once, which ends menu mode again.
    activate(bar_, index);
    return true;
}

void MenuMode::horizontal(int step) {
    MenuWindow& d = deepest();
    if (&d != &bar_) {
        int h = d.hilite();
        // Right on an item with a submenu goes one level deeper instead of along the bar.
        if (step > 0 && d.items().valid(h) && d.items().at(h).hasSubmenu() &&
            d.items().at(h).selectable()) {
            open(d, h, true);
            return;
        }
        // Left closes a nested pull-down only. With just the bar's own pull-down open, it falls
        // through and moves along the bar.
        if (step < 0 && open_.size() > 1) {
            closeLast();
            return;
        }
    }
    // Noted before closeAfter() empties open_, so that an open pull-down is followed by the next
    // item's one.
    bool wasOpen = !open_.empty();
    int next = bar_.items().nextSelectable(bar_.hilite(), step);
    if (next < 0)
        return;
    closeAfter(bar_);
    if (wasOpen && bar_.items().at(next).hasSubmenu())
        open(bar_, next, true);
    else
        bar_.setHilite(next);
}

void MenuMode::vertical(int step) {
    if (open_.empty()) {
        int h = bar_.hilite();
        if (!bar_.items().valid(h) || !bar_.items().at(h).hasSubmenu())
            return;
        // Opened without a highlight, because the direction decides it: Down starts at the first
        // selectable item, Up at the last.
        open(bar_, h, false);
        MenuWindow& sub = deepest();
        // open() may have given up, and then the deepest menu is still the bar, whose highlight
        // should stay.
        if (&sub != &bar_)
            sub.setHilite(sub.items().nextSelectable(-1, step));
        return;
    }
    MenuWindow& d = deepest();
    d.setHilite(d.items().nextSelectable(d.hilite(), step));
}

void MenuMode::mnemonic(char32_t ch, bool alt) {
    MenuWindow& d = deepest();
    int index = d.items().mnemonicIndex(ch);
    // The deepest menu goes first. A match there ends the search even if the item is disabled, in
    // which case activate() does nothing.
    if (index >= 0) {
        activate(d, index);
        return;
    }
    // Alt with a letter of the bar switches to that pull-down.
    if (alt && &d != &bar_) {
        index = bar_.items().mnemonicIndex(ch);
        if (index >= 0 && bar_.items().at(index).selectable()) {
            closeAfter(bar_);
            activate(bar_, index);
        }
    }
}

} // namespace pm::menu
