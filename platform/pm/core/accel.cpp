// Accelerator tables, translated for the frame of the window a key is for
// before the key is dispatched.
#include "core/core_internal.h"
#include "core/window_system.h"

namespace pm {

namespace {

std::mutex accelLock;
HandleTable<std::vector<ACCEL>> tables{0x5};

// Needs an exact match of Shift, Ctrl and Alt, so a Ctrl+S entry does not fire for Ctrl+Shift+S.
// An entry with neither AF_VIRTUALKEY nor AF_CHAR matches nothing.
bool keyMatches(const ACCEL& a, USHORT fs, USHORT chr, USHORT vk) {
    USHORT mods = fs & (KC_SHIFT | KC_CTRL | KC_ALT);
    USHORT want =
        static_cast<USHORT>(((a.fs & AF_SHIFT) ? KC_SHIFT : 0) |
                            ((a.fs & AF_CONTROL) ? KC_CTRL : 0) | ((a.fs & AF_ALT) ? KC_ALT : 0));
    if (mods != want)
        return false;
    if (a.fs & AF_VIRTUALKEY)
        return (fs & KC_VIRTUALKEY) && vk == a.key;
    if (a.fs & AF_CHAR) {
        if (!(fs & KC_CHAR))
            return false;
        // Only ASCII letters are folded, so an entry for 'S' also takes the 's' that comes with
        // Ctrl.
        auto lower = [](USHORT c) { return c >= 'A' && c <= 'Z' ? USHORT(c + 32) : c; };
        return lower(chr) == lower(a.key);
    }
    return false;
}

} // namespace

HACCEL createAccelTable(std::vector<ACCEL> entries) {
    std::lock_guard<std::mutex> g(accelLock);
    return tables.add(std::make_shared<std::vector<ACCEL>>(std::move(entries)));
}

// Copies the frame and table handles under ws.lock and lets go of it before WinTranslateAccel
// takes accelLock, so the two locks are not nested here. q is rewritten in place on a match.
bool translateAccelerators(HAB hab, QMSG& q) {
    HWND frame = NULLHANDLE;
    HACCEL haccel = NULLHANDLE;
    {
        WindowSystem& ws = WindowSystem::get();
        std::lock_guard<std::mutex> g(ws.lock);
        Window* w = ws.find(q.hwnd);
        if (!w)
            return false;
        Window* top = w->isTopLevel() ? w : topLevelOf(*w);
        if (!top || (top->style & WS_DISABLED) || !top->accel)
            return false;
        frame = top->hwnd;
        haccel = top->accel;
    }
    return WinTranslateAccel(hab, frame, haccel, &q) != FALSE;
}

} // namespace pm

using namespace pm;

BOOL WinSetAccelTable(HAB, HACCEL haccel, HWND hwndFrame) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(hwndFrame);
    if (!w)
        return FALSE;
    // NULLHANDLE takes the table away, as translateAccelerators passes over a frame without one.
    w->accel = haccel;
    return TRUE;
}

HACCEL WinQueryAccelTable(HAB, HWND hwndFrame) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(hwndFrame);
    return w ? w->accel : NULLHANDLE;
}

BOOL WinDestroyAccelTable(HACCEL haccel) {
    std::lock_guard<std::mutex> g(accelLock);
    // Frames may still hold the handle; WinTranslateAccel then finds no table and leaves the key
    // alone.
    return tables.remove(haccel) ? TRUE : FALSE;
}

BOOL WinTranslateAccel(HAB, HWND hwnd, HACCEL haccel, PQMSG pqmsg) {
    if (!pqmsg || pqmsg->msg != WM_CHAR)
        return FALSE;
    USHORT fs = SHORT1FROMMP(pqmsg->mp1);
    // Only the press counts; otherwise one keystroke would issue the command twice.
    if (fs & KC_KEYUP)
        return FALSE;
    std::shared_ptr<std::vector<ACCEL>> table;
    {
        std::lock_guard<std::mutex> g(accelLock);
        // The shared pointer keeps the entries alive through the loop if another thread destroys
        // the table meanwhile.
        table = tables.find(haccel);
    }
    if (!table)
        return FALSE;
    USHORT chr = SHORT1FROMMP(pqmsg->mp2);
    USHORT vk = SHORT2FROMMP(pqmsg->mp2);
    for (const ACCEL& a : *table) {
        if (!keyMatches(a, fs, chr, vk))
            continue;
        // The key becomes a command for hwnd, and the first matching entry wins.
        pqmsg->hwnd = hwnd;
        pqmsg->msg = (a.fs & AF_SYSCOMMAND) ? WM_SYSCOMMAND
                     : (a.fs & AF_HELP)     ? WM_HELP
                                            : WM_COMMAND;
        pqmsg->mp1 = MPFROMSHORT(a.cmd);
        pqmsg->mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
        return TRUE;
    }
    return FALSE;
}
