// Default message handling, and window text (kept by the default handling
// of the window-parameter messages, which controls may take over).
#include "base/utf8.h"
#include "core/paint_scope.h"
#include "core/window_system.h"

#include <algorithm>
#include <cstring>

namespace pm {

namespace {

// Default answers to window messages, and the calls that read and set a window's text.
// WinDefWindowProc turns one message into the next: a position change becomes size, move and show
// messages, and a close command becomes WM_CLOSE, then WM_QUIT. The text calls don't touch the
// stored text themselves but send a parameter message, which ends in queryParams or setParams
// unless the window's own procedure answers it first. Helpers that reach into a Window hold the
// window system's lock, while messages are sent without it, since a receiver may need that lock.
MRESULT queryParams(HWND hwnd, WNDPARAMS* wp) {
    if (!wp)
        return MRFROMSHORT(FALSE);
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(hwnd);
    if (!w)
        return MRFROMSHORT(FALSE);
    // WPM_TEXT takes precedence: with both flags set, cchText comes back as the number of bytes
    // copied, not as the full length.
    if (wp->fsStatus & WPM_TEXT) {
        if (wp->pszText && wp->cchText > 0) {
            // One byte is held back for the terminating zero, so a buffer of 8 asks for at most 7
            // bytes of text. The check for cchText > 0 above keeps the subtraction from wrapping
            // round.
            size_t n = base::cutAtChar(w->text, wp->cchText - 1);
            std::memcpy(wp->pszText, w->text.data(), n);
            wp->pszText[n] = '\0';
            wp->cchText = static_cast<ULONG>(n);
        } else {
            wp->cchText = 0;
        }
    } else if (wp->fsStatus & WPM_CCHTEXT) {
        wp->cchText = static_cast<ULONG>(w->text.size());
    }
    return MRFROMSHORT(TRUE);
}

// Replaces the text with cchText bytes from pszText; the length is taken as given, without looking
// for a zero. A null pszText clears the text. Without WPM_TEXT nothing changes and the answer is
// FALSE.
MRESULT setParams(HWND hwnd, const WNDPARAMS* wp) {
    if (!wp || !(wp->fsStatus & WPM_TEXT))
        return MRFROMSHORT(FALSE);
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(hwnd);
    if (!w)
        return MRFROMSHORT(FALSE);
    w->text.assign(wp->pszText ? wp->pszText : "", wp->pszText ? wp->cchText : 0);
    invalidate(*w, windowRect(*w), false);
    // A top-level window may have a host window, which has to follow the new text too.
    if (w->isTopLevel())
        syncHost(*w);
    return MRFROMSHORT(TRUE);
}

// Fills just the area due for repainting. There may be no painter, and then nothing is drawn.
void paintBackground(HWND hwnd) {
    PaintScope paint(hwnd);
    if (gfx::Painter* p = paint.painter())
        p->fillRect(paint.update(),
                    windowColor(hwnd, PP_BACKGROUNDCOLOR, gfx::colors::windowBackground));
}

// Expects two SWP in a row, the new position first and the old one second. Going from 100x50 to
// 200x50 in the same place sends WM_SIZE with (100, 50) and (200, 50), and no WM_MOVE.
void windowPosChanged(HWND hwnd, const SWP* swp) {
    if (!swp)
        return;
    const SWP& now = swp[0];
    const SWP& old = swp[1];
    if (now.cx != old.cx || now.cy != old.cy)
        WinSendMsg(hwnd, WM_SIZE,
                   MPFROM2SHORT(static_cast<USHORT>(old.cx), static_cast<USHORT>(old.cy)),
                   MPFROM2SHORT(static_cast<USHORT>(now.cx), static_cast<USHORT>(now.cy)));
    if (now.x != old.x || now.y != old.y)
        WinSendMsg(hwnd, WM_MOVE, nullptr, nullptr);
    if (now.fl & (SWP_SHOW | SWP_HIDE))
        WinSendMsg(hwnd, WM_SHOW, MPFROMSHORT((now.fl & SWP_SHOW) ? TRUE : FALSE), nullptr);
}

} // namespace

// Gives the window that last had the focus inside top, or NULLHANDLE. The handle may have outlived
// its window or the window may now sit elsewhere, so the parents are followed upwards and the
// handle counts only if they lead to top.
HWND rememberedFocus(HWND top) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(top);
    if (!w || !ws.find(w->lastFocus))
        return NULLHANDLE;
    for (Window* p = ws.find(w->lastFocus); p; p = p->parent)
        if (p == w)
            return w->lastFocus;
    return NULLHANDLE;
}

} // namespace pm

using namespace pm;

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT:
        paintBackground(hwnd);
        return nullptr;
    case WM_CHAR: {
        // Keys a window does not use go up to its owner.
        HWND owner = WinQueryWindow(hwnd, QW_OWNER);
        // If the owner leaves the key to this procedure as well, it climbs on to the next owner,
        // until a window without one answers FALSE.
        if (owner != NULLHANDLE)
            return WinSendMsg(owner, WM_CHAR, mp1, mp2);
        return MRFROMSHORT(FALSE);
    }
    case WM_CLOSE:
        WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
        return nullptr;
    case WM_SYSCOMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case SC_CLOSE:
            // Posted as WM_CLOSE rather than WM_QUIT, so a window that handles WM_CLOSE itself can
            // still ask the user or decline.
            WinPostMsg(hwnd, WM_CLOSE, nullptr, nullptr);
            break;
        case SC_MINIMIZE:
            // The zeros are placeholders: without SWP_MOVE or SWP_SIZE no position or size is
            // being set.
            WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_MAXIMIZE | SWP_SHOW);
            break;
        case SC_RESTORE:
            WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE | SWP_SHOW);
            break;
        }
        return nullptr;
    case WM_WINDOWPOSCHANGED:
        windowPosChanged(hwnd, static_cast<const SWP*>(PVOIDFROMMP(mp1)));
        return nullptr;
    case WM_BUTTON1DOWN:
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN:
        WinSetActiveWindow(HWND_DESKTOP, hwnd);
        return MRFROMSHORT(FALSE);
    case WM_ACTIVATE:
        if (SHORT1FROMMP(mp1)) {
            HWND focus = WinQueryFocus(HWND_DESKTOP);
            // When WinSetFocus caused the activation, the new focus is already recorded and lies
            // inside this window, so it is left alone. Otherwise the focus returns to where it
            // was, or goes to the window itself.
            if (focus == NULLHANDLE || !WinIsChild(focus, hwnd)) {
                HWND remembered = rememberedFocus(hwnd);
                WinSetFocus(HWND_DESKTOP, remembered ? remembered : hwnd);
            }
        }
        return nullptr;
    case WM_MOUSEMOVE:
        setPointer(hwnd, host::Cursor::Arrow);
        return MRFROMSHORT(TRUE);
    case WM_QUERYWINDOWPARAMS:
        return queryParams(hwnd, static_cast<WNDPARAMS*>(PVOIDFROMMP(mp1)));
    case WM_SETWINDOWPARAMS:
        return setParams(hwnd, static_cast<const WNDPARAMS*>(PVOIDFROMMP(mp1)));
    default:
        return nullptr;
    }
}

LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCHAR pchBuffer) {
    if (!pchBuffer || cchBufferMax <= 0)
        return 0;
    // Emptied first, so that the buffer holds a valid string even if the handler answers TRUE
    // without writing to it.
    pchBuffer[0] = '\0';
    WNDPARAMS wp{};
    wp.fsStatus = WPM_TEXT;
    wp.cchText = static_cast<ULONG>(cchBufferMax);
    wp.pszText = pchBuffer;
    if (!WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, &wp, nullptr))
        return 0;
    // Counted from the buffer and not taken from cchText, so the result doesn't depend on a
    // handler updating that field.
    return static_cast<LONG>(std::strlen(pchBuffer));
}

// With the default handling this is a length in bytes, without the terminating zero; a buffer for
// WinQueryWindowText needs one more.
LONG WinQueryWindowTextLength(HWND hwnd) {
    WNDPARAMS wp{};
    wp.fsStatus = WPM_CCHTEXT;
    if (!WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, &wp, nullptr))
        return 0;
    return static_cast<LONG>(wp.cchText);
}

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText) {
    WNDPARAMS wp{};
    wp.fsStatus = WPM_TEXT;
    // The cast is there because WNDPARAMS serves both directions and has a writable pointer;
    // setParams just reads through it.
    wp.pszText = const_cast<PSZ>(pszText ? pszText : "");
    wp.cchText = static_cast<ULONG>(std::strlen(wp.pszText));
    return WinSendMsg(hwnd, WM_SETWINDOWPARAMS, &wp, nullptr) ? TRUE : FALSE;
}
