// Focus, activation and mouse capture. There is one focus window for the
// whole system; its top-level window is the active one.
#include "core/window_system.h"

namespace pm {

namespace {

// The desktop does not count as a top-level window, so it yields null.
Window* topOf(Window* w) {
    if (!w || w->hwnd == HWND_DESKTOP)
        return nullptr;
    return w->isTopLevel() ? w : topLevelOf(*w);
}

// The top-level window that is active while w has the focus. A menu that
// pops up is no window one works in: it takes the focus for the window it
// came from (its owner's), which stays active and gives the focus back to
// the menu should it be activated again meanwhile.
Window* activeTopFor(WindowSystem& ws, Window* w) {
    Window* t = topOf(w);
    for (int depth = 0; t && t->hostKind == host::WindowKind::Popup && depth < 16; ++depth)
        t = topOf(ws.find(t->owner));
    return t && t->hostKind == host::WindowKind::Popup ? nullptr : t;
}

// Switches the active top-level window; sends the notifications after the
// lock is released.
void changeActive(HWND newTop) {
    WindowSystem& ws = WindowSystem::get();
    HWND oldTop;
    host::HostWindowId raiseHost = 0;
    {
        std::lock_guard<std::mutex> g(ws.lock);
        oldTop = ws.active;
        // Also ends the recursion: WM_ACTIVATE may call WinSetFocus, which comes back here with
        // the window already active.
        if (oldTop == newTop)
            return;
        ws.active = newTop;
        if (Window* w = ws.find(newTop))
            raiseHost = w->host;
        // Remembers the focus for the next activation while it still lies in the old window. When
        // WinSetFocus is the caller, ws.focus has moved on already, and lastFocus was set when
        // that child got the focus.
        if (Window* o = ws.find(oldTop))
            if (ws.focus != NULLHANDLE && topOf(ws.find(ws.focus)) == o)
                o->lastFocus = ws.focus;
    }
    if (oldTop != NULLHANDLE)
        WinSendMsg(oldTop, WM_ACTIVATE, MPFROMSHORT(FALSE), MPFROMHWND(newTop));
    if (newTop != NULLHANDLE)
        WinSendMsg(newTop, WM_ACTIVATE, MPFROMSHORT(TRUE), MPFROMHWND(oldTop));
    if (raiseHost)
        if (auto* d = ws.driver())
            d->raise(raiseHost);
}

} // namespace

} // namespace pm

using namespace pm;

BOOL WinSetFocus(HWND, HWND hwndNewFocus) {
    WindowSystem& ws = WindowSystem::get();
    HWND old;
    HWND newTop = NULLHANDLE;
    {
        std::lock_guard<std::mutex> g(ws.lock);
        if (hwndNewFocus == HWND_DESKTOP)
            hwndNewFocus = NULLHANDLE;
        Window* w = ws.find(hwndNewFocus);
        if (hwndNewFocus != NULLHANDLE && (!w || hwndNewFocus == HWND_OBJECT)) {
            setLastError(PMERR_INVALID_HWND);
            return FALSE;
        }
        old = ws.focus;
        if (Window* t = activeTopFor(ws, w)) {
            newTop = t->hwnd;
            t->lastFocus = hwndNewFocus;
        }
        if (old == hwndNewFocus) {
            if (ws.active == newTop || newTop == NULLHANDLE)
                return TRUE;
        }
        ws.focus = hwndNewFocus;
    }
    if (old != hwndNewFocus && old != NULLHANDLE)
        WinSendMsg(old, WM_SETFOCUS, MPFROMHWND(hwndNewFocus), MPFROMSHORT(FALSE));
    if (newTop != NULLHANDLE)
        changeActive(newTop);
    if (old != hwndNewFocus && hwndNewFocus != NULLHANDLE)
        WinSendMsg(hwndNewFocus, WM_SETFOCUS, MPFROMHWND(old), MPFROMSHORT(TRUE));
    return TRUE;
}

HWND WinQueryFocus(HWND) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    // ws.focus may name a window that is gone, which is reported as no focus.
    return ws.find(ws.focus) ? ws.focus : NULLHANDLE;
}

BOOL WinSetActiveWindow(HWND, HWND hwnd) {
    HWND top;
    {
        WindowSystem& ws = WindowSystem::get();
        std::lock_guard<std::mutex> g(ws.lock);
        Window* t = topOf(ws.find(hwnd));
        if (!t)
            return FALSE;
        top = t->hwnd;
    }
    changeActive(top);
    return TRUE;
}

HWND WinQueryActiveWindow(HWND) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    return ws.find(ws.active) ? ws.active : NULLHANDLE;
}

BOOL WinSetCapture(HWND, HWND hwnd) {
    WindowSystem& ws = WindowSystem::get();
    host::Driver* d = ws.driver();
    std::lock_guard<std::mutex> g(ws.lock);
    if (hwnd != NULLHANDLE && !ws.find(hwnd))
        return FALSE;
    // While this is set, Sink::mouse sends mouse events to this window wherever the pointer is;
    // NULLHANDLE ends it.
    ws.capture = hwnd;
    if (d)
        d->setMouseCapture(hwnd != NULLHANDLE);
    return TRUE;
}

HWND WinQueryCapture(HWND) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    return ws.find(ws.capture) ? ws.capture : NULLHANDLE;
}
