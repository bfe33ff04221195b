// Keyboard in menu mode: Left/Right across the bar, Up/Down in a pull-down,
// Enter chooses, Esc closes one level, a mnemonic letter picks an item, and
// Alt alone or F10 leaves.
#include "menu/lone_alt.h"
#include "menu/menu_mode.h"

namespace pm::menu {

// Returns whether the key was used up. Outside menu mode only a press of Alt with a character,
// without Ctrl, on a bar can be; in menu mode the answer is true even for keys that do nothing.
bool MenuMode::key(MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    USHORT vk = CHARMSG_VKEY(mp2);
    char32_t ch = (fs & KC_CHAR) ? CHARMSG_CODEPOINT(mp1, mp2) : 0;
    bool alt = (fs & KC_ALT) != 0;
    if (!active_) {
        if (alt && ch && !(fs & (KC_KEYUP | KC_CTRL)) && !isPopup())
            return startWithMnemonic(ch);
        return false;
    }
    // Fed before releases are filtered out below, so that it sees both the press and the release
    // of Alt.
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
    // Virtual keys the switch does not handle get here too, provided they carry a character.
    if (ch)
        mnemonic(ch, alt);
    return true;
}

bool MenuMode::startWithMnemonic(char32_t ch) {
    int index = root_.items().mnemonicIndex(ch);
    // Checked before begin(), so a letter without a selectable item leaves menu mode off and the
    // key is reported as unused.
    if (index < 0 || !root_.items().at(index).selectable())
        return false;
    begin();
    activate(root_, index);
    return true;
}

void MenuMode::horizontal(int step) {
    MenuWindow& d = deepest();
    if (&d != &root_ || isPopup()) {
        int h = d.hilite();
        if (step > 0 && d.items().valid(h) && d.items().at(h).hasSubmenu() &&
            d.items().at(h).selectable()) {
            open(d, h, true);
            return;
        }
        // On a bar the first entry of open_ is the pull-down itself, so Left closes a level only
        // from two entries on; with one it falls through and moves along the bar. In a pop-up one
        // open submenu is enough.
        if (step < 0 && open_.size() > (isPopup() ? 0 : 1)) {
            closeLast();
            return;
        }
        if (isPopup())
            return; // a pop-up has no bar to move along
    }
    // Read before closeAfter() closes the pull-downs, since it decides whether the neighbour is
    // opened or just highlighted.
    bool wasOpen = !open_.empty();
    int next = root_.items().nextSelectable(root_.hilite(), step);
    if (next < 0)
        return;
    closeAfter(root_);
    if (wasOpen && root_.items().at(next).hasSubmenu())
        open(root_, next, true);
    else
        root_.setHilite(next);
}

void MenuMode::vertical(int step) {
    if (open_.empty() && !isPopup()) {
        int h = root_.hilite();
        if (!root_.items().valid(h) || !root_.items().at(h).hasSubmenu())
            return;
        open(root_, h, false);
        MenuWindow& sub = deepest();
        // If nothing could be opened, deepest() is still the bar, whose highlight must stay put.
        if (&sub != &root_)
            sub.setHilite(sub.items().nextSelectable(-1, step));
        return;
    }
    MenuWindow& d = deepest();
    d.setHilite(d.items().nextSelectable(d.hilite(), step));
}

void MenuMode::mnemonic(char32_t ch, bool alt) {
    MenuWindow& d = deepest();
    int index = d.items().mnemonicIndex(ch);
    if (index >= 0) {
        activate(d, index);
        return;
    }
    // Alt with a letter of the bar switches to that pull-down.
    if (alt && &d != &root_ && !isPopup()) {
        index = root_.items().mnemonicIndex(ch);
        // Tested before closing anything, so an unknown or disabled letter keeps the current
        // pull-down open.
        if (index >= 0 && root_.items().at(index).selectable()) {
            closeAfter(root_);
            activate(root_, index);
        }
    }
}

} // namespace pm::menu
