/*
 * Turns one key message into an edit action by testing its flags in a fixed order: releases and
 * Alt keys give no action, then come Ctrl with a character, virtual keys and plain characters. The
 * first match decides, so without Ctrl a key that carries both a virtual code and a character is
 * judged by its virtual code, except for the blank. A default EditKey, with action None, means the
 * key is not for the text.
 */
#include "controls/edit_keys.h"

namespace pm::controls {

namespace {

EditKey virtualKey(USHORT vk, bool shift, bool ctrl) {
    using A = EditAction;
    // For moving keys Shift means extend; the keys from Backspace on build their EditKey with
    // extend false.
    auto plain = [&](A a) { return EditKey{a, shift, 0}; };
    switch (vk) {
    case VK_LEFT:
        return plain(ctrl ? A::WordLeft : A::CharLeft);
    case VK_RIGHT:
        return plain(ctrl ? A::WordRight : A::CharRight);
    case VK_HOME:
        return plain(ctrl ? A::TextStart : A::LineStart);
    case VK_END:
        return plain(ctrl ? A::TextEnd : A::LineEnd);
    case VK_UP:
        return ctrl ? EditKey{} : plain(A::LineUp);
    case VK_DOWN:
        return ctrl ? EditKey{} : plain(A::LineDown);
    case VK_PAGEUP:
        return ctrl ? EditKey{} : plain(A::PageUp);
    case VK_PAGEDOWN:
        return ctrl ? EditKey{} : plain(A::PageDown);
    case VK_BACKSPACE:
        return EditKey{ctrl ? A::DeleteWordLeft : A::Backspace, false, 0};
    case VK_DELETE:
        // Shift+Delete cuts and Delete alone deletes; with Ctrl down the key goes unused, Shift or
        // not.
        if (shift && !ctrl)
            return EditKey{A::Cut, false, 0};
        return ctrl ? EditKey{} : EditKey{A::Delete, false, 0};
    case VK_INSERT:
        if (ctrl && !shift)
            return EditKey{A::Copy, false, 0};
        if (shift && !ctrl)
            return EditKey{A::Paste, false, 0};
        return EditKey{};
    case VK_NEWLINE:
    case VK_ENTER:
        return (ctrl || shift) ? EditKey{} : EditKey{A::Newline, false, 0};
    case VK_TAB:
        return (ctrl || shift) ? EditKey{} : EditKey{A::Tab, false, 0};
    default:
        return EditKey{};
    }
}

EditKey controlLetter(char32_t letter) {
    // Setting bit 0x20 turns 'V' (0x56) into 'v' (0x76); a control code such as 0x03 becomes 0x23
    // and matches nothing.
    switch (letter | 0x20) { // either case
    case 'a':
        return EditKey{EditAction::SelectAll, false, 0};
    case 'c':
        return EditKey{EditAction::Copy, false, 0};
    case 'v':
        return EditKey{EditAction::Paste, false, 0};
    case 'x':
        return EditKey{EditAction::Cut, false, 0};
    default:
        return EditKey{};
    }
}

} // namespace

EditKey decodeEditKey(MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    if (fs & KC_KEYUP)
        return EditKey{};
    bool shift = fs & KC_SHIFT, ctrl = fs & KC_CTRL, alt = fs & KC_ALT;
    if (alt)
        return EditKey{}; // menu mnemonics and the like belong to the frame
    if ((fs & KC_CHAR) && ctrl)
        return controlLetter(CHARMSG_CHR(mp2));
    if (fs & KC_VIRTUALKEY) {
        USHORT vk = CHARMSG_VKEY(mp2);
        // A blank may come as a virtual key that also carries its character.
        if (vk == VK_SPACE && (fs & KC_CHAR) && !ctrl)
            return EditKey{EditAction::Type, false, U' '};
        return virtualKey(vk, shift, ctrl);
    }
    if (fs & KC_CHAR) {
        char32_t cp = CHARMSG_CODEPOINT(mp1, mp2);
        // Refuses control codes, DEL, surrogates and values beyond Unicode, so that what remains
        // can be encoded as UTF-8: 0x85 is dropped, 0xE9 is typed as é.
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp < 0xE000))
            return EditKey{};
        return EditKey{EditAction::Type, false, cp};
    }
    return EditKey{};
}

} // namespace pm::controls
