/*
 * Implements a one-line edit window. The text stays with the window and is read back through
 * windowText, while a FieldState holds the cursor, the selection flag and the scroll offset from
 * WM_CREATE to WM_DESTROY. Typed edits run from key, partly through editKey, to replaceSelectionOr
 * and storeText; text set from outside arrives as WM_SETWINDOWPARAMS and resets the state. paint
 * also adjusts the cursor and the scroll offset.
 */
#include "dialogs/file_dialog/name_field.h"

#include "core/window_system.h"
#include "dialogs/controls/control_text.h"
#include "gfx/utf8.h"

#include <algorithm>

namespace pm::dialogs {

namespace {

constexpr int kInset = 4;

struct FieldState {
    std::size_t cursor = 0; // byte offset
    // Selection is all or nothing. While this is set, the next insertion or deletion replaces the
    // whole text, wherever the cursor is.
    bool allSelected = false;
    int scrollX = 0;
};

// Null before WM_CREATE is handled and after WM_DESTROY.
FieldState* stateOf(HWND hwnd) {
    return static_cast<FieldState*>(WinQueryWindowPtr(hwnd, 0));
}

// Stores the text without going through this procedure's own handling of
// WM_SETWINDOWPARAMS, which would select it all.
void storeText(HWND hwnd, const std::string& text) {
    WNDPARAMS wp{};
    wp.fsStatus = WPM_TEXT;
    wp.pszText = const_cast<PSZ>(text.c_str());
    wp.cchText = static_cast<ULONG>(text.size());
    WinDefWindowProc(hwnd, WM_SETWINDOWPARAMS, &wp, nullptr);
}

// Steps back over UTF-8 continuation bytes (10xxxxxx) to a lead byte. From offset 2 in the bytes
// C3 A9 it skips A9 and returns 0; at 0 it stays there.
std::size_t previousChar(const std::string& s, std::size_t at) {
    while (at > 0 && (static_cast<unsigned char>(s[--at]) & 0xC0) == 0x80) {
    }
    return at;
}

// The lead byte gives the length, and the clamp keeps a sequence cut off at the end from pointing
// past the text.
std::size_t nextChar(const std::string& s, std::size_t at) {
    if (at >= s.size())
        return s.size();
    return std::min(s.size(), at + gfx::utf8CharLength(static_cast<unsigned char>(s[at])));
}

// Replaces the bytes from..to, or the whole text when it is selected, and leaves the cursor after
// the insertion. Inserting "X" at 1 in "abc" gives "aXbc" and cursor 2; with all selected it gives
// "X" and cursor 1. from must lie within the text, since std::string::replace throws beyond its
// end.
void replaceSelectionOr(HWND hwnd, FieldState& st, std::size_t from, std::size_t to,
                        const std::string& with) {
    std::string text = windowText(hwnd);
    if (st.allSelected) {
        from = 0;
        to = text.size();
    }
    st.cursor = std::min(from, text.size()) + with.size();
    text.replace(from, to - from, with);
    st.allSelected = false;
    storeText(hwnd, text);
}

// Returns false for a key it has no use for, so that key() can go on looking at it.
bool editKey(HWND hwnd, FieldState& st, USHORT vk) {
    std::string text = windowText(hwnd);
    st.cursor = std::min(st.cursor, text.size());
    switch (vk) {
    case VK_BACKSPACE:
        // At the start of the text the range is empty and nothing is removed.
        replaceSelectionOr(hwnd, st, previousChar(text, st.cursor), st.cursor, "");
        return true;
    case VK_DELETE:
        replaceSelectionOr(hwnd, st, st.cursor, nextChar(text, st.cursor), "");
        return true;
    case VK_LEFT:
        // With everything selected, Left goes to the start and Right to the end instead of moving
        // one character; the selection is dropped below.
        st.cursor = st.allSelected ? 0 : previousChar(text, st.cursor);
        break;
    case VK_RIGHT:
        st.cursor = st.allSelected ? text.size() : nextChar(text, st.cursor);
        break;
    case VK_HOME:
        st.cursor = 0;
        break;
    case VK_END:
        st.cursor = text.size();
        break;
    default:
        return false;
    }
    st.allSelected = false;
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return true;
}

bool key(HWND hwnd, FieldState& st, MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    if (fs & KC_KEYUP)
        return false;
    bool ctrl = (fs & KC_CTRL) != 0, alt = (fs & KC_ALT) != 0, shift = (fs & KC_SHIFT) != 0;
    USHORT vk = (fs & KC_VIRTUALKEY) ? CHARMSG_VKEY(mp2) : 0;
    // Tested before the Ctrl and Alt check below, which would turn Ctrl+V away.
    bool paste = (vk == VK_INSERT && shift) ||
                 (ctrl && (fs & KC_CHAR) && (CHARMSG_CHR(mp2) == 'v' || CHARMSG_CHR(mp2) == 'V'));
    if (paste) {
        // Takes the text up to the first line break, or all of it when there is none. The key
        // counts as used even if the clipboard has no text.
        if (auto clip = clipboardText())
            replaceSelectionOr(hwnd, st, st.cursor, st.cursor, clip->substr(0, clip->find('\n')));
        return true;
    }
    if (alt || ctrl)
        return false;
    if (vk == VK_SPACE)
        return true; // its text arrives as a character
    if (vk != 0 && editKey(hwnd, st, vk))
        return true;
    if ((fs & KC_CHAR) && !(fs & KC_VIRTUALKEY)) {
        char32_t cp = static_cast<char32_t>(CHARMSG_CODEPOINT(mp1, mp2));
        // Control characters, surrogates and values past U+10FFFF are not insertable text; false
        // leaves them to the default procedure.
        if (cp < 0x20 || cp == 0x7F || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        std::string utf8;
        gfx::appendUtf8(utf8, cp);
        replaceSelectionOr(hwnd, st, st.cursor, st.cursor, utf8);
        return true;
    }
    return false;
}

void paint(HWND hwnd, FieldState& st) {
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    gfx::Painter* p = painterFor(hps);
    // Without a painter nothing is drawn, but WinBeginPaint still needs its matching end.
    if (!p) {
        WinEndPaint(hps);
        return;
    }
    RECTL rcl;
    WinQueryWindowRect(hwnd, &rcl);
    gfx::Rect all{rcl.xLeft, rcl.yBottom, rcl.xRight, rcl.yTop};
    p->fillRect(all, gfx::colors::windowBackground);
    p->bevel(all, false, 2);
    gfx::Rect area{all.xLeft + kInset, all.yBottom + 2, all.xRight - kInset, all.yTop - 2};

    std::string text = windowText(hwnd);
    st.cursor = std::min(st.cursor, text.size());
    gfx::Font font = windowFont(hwnd, gfx::Font::defaultUi());
    gfx::TextLine line(text, font);
    // Measured from the start of the text, before scrolling. The scroll then moves just far
    // enough: in an area 100 wide, a caret at 150 with no scroll sets scrollX to 52 and shows at
    // 98, with room for its one-pixel bar.
    int caret = line.xOfIndex(static_cast<int>(st.cursor));
    // Keep the caret in view.
    if (caret - st.scrollX > area.width() - 2)
        st.scrollX = caret - area.width() + 2;
    if (caret < st.scrollX)
        st.scrollX = caret;
    int x = area.xLeft - st.scrollX;
    // Centres the line with y pointing up. In an area 20 high, a font of height 16 and descent 4
    // has its baseline 2 + 4 = 6 above the bottom.
    int baseline = area.yBottom + (area.height() - font.height()) / 2 + font.descent();
    bool focused = WinQueryFocus(HWND_DESKTOP) == hwnd;
    // Keeps scrolled text from being drawn over the bevel.
    p->pushClip(area);
    p->drawTextLine(line, x, baseline, gfx::colors::windowText);
    if (focused && st.allSelected)
        p->drawTextLineRange(line, x, baseline, 0, static_cast<int>(text.size()),
                             gfx::colors::highlightText, gfx::colors::highlightBackground,
                             baseline + font.ascent(), baseline - font.descent());
    if (focused)
        p->fillRect({x + caret, baseline - font.descent(), x + caret + 1, baseline + font.ascent()},
                    gfx::colors::black);
    p->popClip();
    WinEndPaint(hps);
}

MRESULT EXPENTRY fieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) {
        WinSetWindowPtr(hwnd, 0, new FieldState());
        return nullptr;
    }
    FieldState* st = stateOf(hwnd);
    // Messages that come before the state exists or after it is gone get default handling.
    if (!st)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_DESTROY:
        // Cleared before the delete so that a later message does not find a dangling pointer.
        WinSetWindowPtr(hwnd, 0, nullptr);
        delete st;
        return nullptr;
    case WM_PAINT:
        paint(hwnd, *st);
        return nullptr;
    case WM_CHAR:
        if (key(hwnd, *st, mp1, mp2))
            return MRFROMSHORT(TRUE);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_SETWINDOWPARAMS: {
        // The default procedure has to store the new text first, because the cursor is then placed
        // at the end of what windowText reads back.
        MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
        st->cursor = windowText(hwnd).size();
        st->allSelected = true;
        st->scrollX = 0;
        return r;
    }
    case EM_SETSEL: // only "everything" (0 to the end) is a selection here
        // A partial range such as 2 to 5 clears the selection and does not move the cursor.
        st->allSelected = SHORT1FROMMP(mp1) == 0 && SHORT2FROMMP(mp1) > 0;
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMSHORT(TRUE);
    case WM_SETFOCUS:
        // Nonzero means the focus is being gained. On loss the flag is kept, and paint hides the
        // highlight because the field is not focused.
        if (SHORT1FROMMP(mp2))
            st->allSelected = !windowText(hwnd).empty();
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case WM_BUTTON1DOWN: {
        // Gaining the focus selects everything, so this comes before the cursor is placed and the
        // flag cleared; the other way round, a first click would leave all the text selected.
        WinSetFocus(HWND_DESKTOP, hwnd);
        std::string text = windowText(hwnd);
        gfx::TextLine line(text, windowFont(hwnd, gfx::Font::defaultUi()));
        // Undoes the inset and scroll that paint applies: a click at 34 with scrollX 20 is 50 into
        // the text. The SHORT cast keeps a negative coordinate negative.
        int x = static_cast<SHORT>(SHORT1FROMMP(mp1)) - kInset + st->scrollX;
        st->cursor = static_cast<std::size_t>(line.indexAtX(x));
        st->allSelected = false;
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMSHORT(TRUE);
    }
    case WM_QUERYDLGCODE:
        // Tells processDialogKey that this control takes text, so letters without Alt are not
        // tried as mnemonics.
        return MRFROMLONG(DLGC_ENTRYFIELD);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace

void registerNameFieldClass() {
    // The extra window bytes hold the FieldState pointer at offset 0.
    WinRegisterClass(NULLHANDLE, kNameFieldClass, fieldProc, CS_SIZEREDRAW, sizeof(void*));
}

} // namespace pm::dialogs
