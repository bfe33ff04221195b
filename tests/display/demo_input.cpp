/*
 * Implements a small input window that keeps and draws its own text instead of using an entry
 * field. InputProc sends WM_CHAR to key(), which logs it and then either runs a command or appends
 * to the typed string. Changes to the text or the focus invalidate the window, and paint() redraws
 * it from the current state. The clipboard commands need appHab to be set.
 */
#include "demo_input.h"

#include "core/window_system.h"
#include "demo_log.h"

#include <string>

namespace demo {

namespace {

// Changed by key() and command() and read by paint(). It should hold whole characters, since
// Backspace relies on finding a lead byte.
std::string typed; // UTF-8

// The longest form takes four bytes: U+1F600 gives F0 9F 98 80, with three bits in the lead byte
// and six in the others.
void appendUtf8(std::string& s, char32_t c) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void paint(HWND hwnd) {
    RECTL r;
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &r);
    if (gfx::Painter* p = pm::painterFor(hps)) {
        RECTL all;
        WinQueryWindowRect(hwnd, &all);
        gfx::Rect box{all.xLeft, all.yBottom, all.xRight, all.yTop};
        p->fillRect(box, 0xFFFFFF);
        // The border colour depends on the focus, which is why WM_SETFOCUS asks for a repaint.
        p->frameRect(box, WinQueryFocus(HWND_DESKTOP) == hwnd ? 0x2040D0 : 0x808080, 2);
        p->drawTextInRect(typed.empty() ? "Type here" : typed,
                          gfx::Rect{box.xLeft + 8, box.yBottom, box.xRight - 8, box.yTop},
                          DT_LEFT | DT_VCENTER, gfx::Font::defaultUi(),
                          typed.empty() ? 0x909090 : 0x000000);
    }
    WinEndPaint(hps);
}

void setClipboard() {
    HAB hab = appHab;
    if (!WinOpenClipbrd(hab))
        return;
    WinEmptyClipbrd(hab);
    // WinEmptyClipbrd has to run first, and the clipboard has to stay open until the data is
    // handed over.
    bool done = WinSetClipbrdData(hab, WinAllocClipbrdText(kClipboardText), CF_TEXT, CFI_POINTER);
    WinCloseClipbrd(hab);
    say("CLIPSET %s %s", done ? "ok" : "failed", kClipboardText);
}

void readClipboard() {
    HAB hab = appHab;
    if (!WinOpenClipbrd(hab))
        return;
    ULONG data = WinQueryClipbrdData(hab, CF_TEXT);
    PCSZ text = data ? WinQueryClipbrdText(data) : nullptr;
    // The log line is written while the clipboard is still open, because the pointer refers to its
    // data.
    if (text)
        say("CLIPGET %s", text);
    else
        say("CLIPGET (none)");
    WinCloseClipbrd(hab);
}

void command(HWND hwnd, USHORT vk) {
    switch (vk) {
    case VK_NEWLINE:
    case VK_ENTER:
        say("LINE %s", typed.c_str());
        typed.clear();
        break;
    case VK_BACKSPACE:
        // Removes one code point, not one byte. Continuation bytes have 10 as their top bits, so
        // for C3 A9 the loop drops A9 and the step after it drops the lead byte C3. Both test for
        // empty text, so Backspace with nothing typed does no harm.
        while (!typed.empty() && (static_cast<unsigned char>(typed.back()) & 0xC0) == 0x80)
            typed.pop_back();
        if (!typed.empty())
            typed.pop_back();
        break;
    case VK_F2:
        setClipboard();
        break;
    case VK_F3:
        readClipboard();
        break;
    default:
        // Keys without a command leave before the repaint below.
        return;
    }
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

void key(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    USHORT vk = CHARMSG_VKEY(mp2);
    ULONG ch = CHARMSG_CODEPOINT(mp1, mp2);
    std::string text;
    if ((fs & KC_CHAR) && ch >= 0x20)
        appendUtf8(text, ch);
    say("CHAR fs=0x%04x vk=0x%02x ch=0x%lx sc=0x%02x%s%s", fs, vk, static_cast<unsigned long>(ch),
        CHARMSG_SCANCODE(mp1), text.empty() ? "" : " text=", text.c_str());
    // Releases are logged but go no further, or a single stroke would act twice.
    if (fs & KC_KEYUP)
        return;
    if (fs & KC_VIRTUALKEY) {
        command(hwnd, vk);
    } else if ((fs & KC_CHAR) && !(fs & (KC_CTRL | KC_ALT)) && !text.empty()) {
        // Characters with Ctrl or Alt held count as shortcuts: they appear in the log but are not
        // added.
        typed += text;
        WinInvalidateRect(hwnd, nullptr, FALSE);
    }
}

} // namespace

MRESULT EXPENTRY InputProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT:
        paint(hwnd);
        return nullptr;
    case WM_CHAR:
        key(hwnd, mp1, mp2);
        // Reported as handled even when key() had no use for it.
        return MRFROMSHORT(TRUE);
    case WM_SETFOCUS:
        say("FOCUS %s", SHORT1FROMMP(mp2) ? "gained" : "lost");
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case WM_BUTTON1DOWN:
        // The focus moves first, so a FOCUS line it causes comes before the click in the log.
        WinSetFocus(HWND_DESKTOP, hwnd);
        say("BUTTON1DOWN input x=%d y=%d", SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
        return MRFROMSHORT(TRUE);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace demo
