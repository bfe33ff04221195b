// Gives every character of its argument (UTF-8) a key of its own on the X
// keyboard, on a keycode nothing uses:
//   qv_keymap TEXT
// xdotool types a character missing from the keymap by remapping a key just
// for that keystroke; a busy client may read the key after the mapping is
// undone and see another character. With a key of its own, no remapping.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<char32_t> decode(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Latin-1 characters have keysyms of the same number; the rest, Unicode
// keysyms.
KeySym keysymOf(char32_t cp) {
    return cp < 0x100 ? static_cast<KeySym>(cp) : static_cast<KeySym>(0x1000000 + cp);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv_keymap TEXT\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "qv_keymap: no display\n");
        return 2;
    }
    int minCode = 0, maxCode = 0, perCode = 0;
    XDisplayKeycodes(dpy, &minCode, &maxCode);
    KeySym* map =
        XGetKeyboardMapping(dpy, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
    auto unused = [&](int code) {
        for (int j = 0; j < perCode; ++j)
            if (map[(code - minCode) * perCode + j] != NoSymbol)
                return false;
        return true;
    };
    int next = maxCode;
    int status = 0;
    for (char32_t cp : decode(argv[1])) {
        KeySym ks = keysymOf(cp);
        if (cp < 0x80 || XKeysymToKeycode(dpy, ks) != 0)
            continue;
        while (next >= minCode && !unused(next))
            --next;
        if (next < minCode) {
            std::fprintf(stderr, "qv_keymap: no free keycode left\n");
            status = 1;
            break;
        }
        std::vector<KeySym> row(static_cast<size_t>(perCode), NoSymbol);
        // The same in every column: without Shift too it is this character,
        // not its lower-case form.
        for (auto& sym : row)
            sym = ks;
        XChangeKeyboardMapping(dpy, next, perCode, row.data(), 1);
        std::copy(row.begin(), row.end(), map + (next - minCode) * perCode);
        XSync(dpy, False);
    }
    XFree(map);
    XCloseDisplay(dpy);
    return status;
}
