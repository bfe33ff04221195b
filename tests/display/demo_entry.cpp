/*
 * Logs what an entry field receives by standing in front of its window procedure. A key is logged
 * first; Enter, F2 and F3 are then used up by the demo to report the line or work the clipboard,
 * and other messages continue to the saved procedure. The clipboard helpers rely on appHab being
 * set before the first key arrives.
 */
#include "demo_log.h"
#include "demo_parts.h"

#include <string>

namespace demo {

namespace {

// One pointer for the whole program, so one entry field can be watched at a time.
PFNWP entryProc = nullptr;

// Expects a valid code point. The lead byte tells the length and the bytes after it carry six
// bits: U+00E9 becomes C3 A9, and U+6F22 becomes E6 BC A2.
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

void setClipboard() {
    if (!WinOpenClipbrd(appHab))
        return;
    WinEmptyClipbrd(appHab);
    // Emptying comes before setting, or the new text would be wiped. The result is logged after
    // the close, so whoever waits for that line finds the clipboard free.
    bool done =
        WinSetClipbrdData(appHab, WinAllocClipbrdText(kClipboardText), CF_TEXT, CFI_POINTER);
    WinCloseClipbrd(appHab);
    say("CLIPSET %s %s", done ? "ok" : "failed", kClipboardText);
}

void readClipboard() {
    if (!WinOpenClipbrd(appHab))
        return;
    ULONG data = WinQueryClipbrdData(appHab, CF_TEXT);
    PCSZ text = data ? WinQueryClipbrdText(data) : nullptr;
    // The text belongs to the clipboard, so it is written out before the clipboard is closed.
    say("CLIPGET %s", text ? text : "(none)");
    WinCloseClipbrd(appHab);
}

void endLine(HWND hwnd) {
    char line[512] = {};
    WinQueryWindowText(hwnd, sizeof line, line);
    say("LINE %s", line);
    WinSetWindowText(hwnd, "");
}

void logKey(MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    ULONG ch = CHARMSG_CODEPOINT(mp1, mp2);
    std::string text;
    // Characters below 0x20 are left out of text=, so a carriage return cannot break the line in
    // the log; their code still shows in ch=.
    if ((fs & KC_CHAR) && ch >= 0x20)
        appendUtf8(text, ch);
    say("CHAR fs=0x%04x vk=0x%02x ch=0x%lx sc=0x%02x%s%s", fs, CHARMSG_VKEY(mp2),
        static_cast<unsigned long>(ch), CHARMSG_SCANCODE(mp1),
        text.empty() ? "" : " text=", text.c_str());
}

// True when the demo itself uses the key.
bool demoKey(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    // Releases are turned away here, otherwise one stroke of F2 would set the clipboard twice.
    if ((fs & KC_KEYUP) || !(fs & KC_VIRTUALKEY))
        return false;
    switch (CHARMSG_VKEY(mp2)) {
    case VK_NEWLINE:
    case VK_ENTER:
        endLine(hwnd);
        return true;
    case VK_F2:
        setClipboard();
        return true;
    case VK_F3:
        readClipboard();
        return true;
    default:
        return false;
    }
}

MRESULT EXPENTRY EntryLogger(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CHAR:
        logKey(mp1, mp2);
        // TRUE marks the key as handled, and the field itself does not see it.
        if (demoKey(hwnd, mp1, mp2))
            return MRFROMSHORT(TRUE);
        break;
    case WM_SETFOCUS:
        say("FOCUS %s", SHORT1FROMMP(mp2) ? "gained" : "lost");
        break;
    case WM_BUTTON1DOWN:
        say("BUTTON1DOWN entry x=%d y=%d", SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
        break;
    default:
        break;
    }
    return entryProc(hwnd, msg, mp1, mp2);
}

} // namespace

void watchEntryField(HWND entry) {
    entryProc = WinSubclassWindow(entry, EntryLogger);
}

} // namespace demo
