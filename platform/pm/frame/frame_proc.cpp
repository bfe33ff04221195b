// The standard frame procedure.
#include "frame/frame.h"
#include "frame/frame_parts.h"

#include "menu/lone_alt.h"

namespace pm::frame {

namespace {

MRESULT systemCommand(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    switch (SHORT1FROMMP(mp1)) {
    case SC_CLOSE:
        // Sent, not handled here, so that a subclass sees WM_CLOSE.
        return WinSendMsg(hwnd, WM_CLOSE, nullptr, nullptr);
    case SC_APPMENU:
        if (HWND bar = WinWindowFromID(hwnd, FID_MENU))
            WinSendMsg(bar, MM_STARTMENUMODE, MPFROM2SHORT(FALSE, FALSE), nullptr);
        return nullptr;
    default:
        return WinDefWindowProc(hwnd, WM_SYSCOMMAND, mp1, mp2);
    }
}

// Keys that reach the frame and belong to its menu bar: Alt alone or F10
// enters menu mode, Alt with a mnemonic opens that pull-down. True when the
// key was used.
bool frameKey(HWND frame, MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    USHORT vk = CHARMSG_VKEY(mp2);
    bool loneAlt = menu::LoneAlt::forThread().feed(fs, vk);
    HWND bar = WinWindowFromID(frame, FID_MENU);
    if (!bar)
        return false;
    if (loneAlt) {
        WinSendMsg(bar, MM_STARTMENUMODE, MPFROM2SHORT(FALSE, FALSE), nullptr);
        return true;
    }
    if (fs & KC_KEYUP)
        return false;
    USHORT mods = fs & (KC_SHIFT | KC_CTRL | KC_ALT);
    if ((fs & KC_VIRTUALKEY) && vk == VK_F10 && mods == 0) {
        WinSendMsg(bar, MM_STARTMENUMODE, MPFROM2SHORT(FALSE, FALSE), nullptr);
        return true;
    }
    // Alt with a letter: the bar opens the pull-down it is the mnemonic of.
    if ((fs & KC_CHAR) && (fs & KC_ALT) && !(fs & KC_CTRL))
        return WinSendMsg(bar, WM_CHAR, mp1, mp2) != nullptr;
    return false;
}

void positionChanged(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    WinDefWindowProc(hwnd, WM_WINDOWPOSCHANGED, mp1, mp2);
    layoutFrameControls(hwnd);
    // A frame shown while nothing is active takes the activation, as a
    // desktop gives it to a newly mapped window; so one can type at once.
    const SWP* swp = static_cast<const SWP*>(PVOIDFROMMP(mp1));
    if (swp && (swp->fl & SWP_SHOW) && WinQueryWindow(hwnd, QW_PARENT) == HWND_DESKTOP &&
        WinIsWindowVisible(hwnd) && !(WinQueryWindowULong(hwnd, QWL_STYLE) & WS_MINIMIZED) &&
        WinQueryActiveWindow(HWND_DESKTOP) == NULLHANDLE)
        WinSetActiveWindow(HWND_DESKTOP, hwnd);
}

// What a client window answers for its frame.
MRESULT toClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    HWND client = WinWindowFromID(hwnd, FID_CLIENT);
    return client ? WinSendMsg(client, msg, mp1, mp2) : nullptr;
}

} // namespace

MRESULT EXPENTRY frameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CREATE:
        return MRFROMSHORT(
            !createFrameControls(hwnd, static_cast<const FRAMECDATA*>(PVOIDFROMMP(mp1))));
    case WM_DESTROY:
        releaseFrameControls(hwnd);
        return nullptr;
    case WM_WINDOWPOSCHANGED:
        positionChanged(hwnd, mp1, mp2);
        return nullptr;
    case WM_SIZE:
        layoutFrameControls(hwnd);
        return nullptr;
    case WM_PAINT:
        paintFrame(hwnd);
        return nullptr;
    case WM_ACTIVATE:
        activationChanged(hwnd, SHORT1FROMMP(mp1) != 0, HWNDFROMMP(mp2));
        return nullptr;
    case WM_SETFOCUS:
        // A frame given the focus hands it on to the window one works in.
        if (SHORT1FROMMP(mp2) && WinQueryFocus(HWND_DESKTOP) == hwnd)
            if (HWND target = focusOnActivation(hwnd); target != hwnd)
                WinSetFocus(HWND_DESKTOP, target);
        return nullptr;
    case WM_CHAR:
        return MRFROMSHORT(frameKey(hwnd, mp1, mp2));
    case WM_SYSCOMMAND:
        return systemCommand(hwnd, mp1, mp2);
    case WM_COMMAND:
    case WM_HELP:
    case WM_CONTROL:
    case WM_INITMENU:
    case WM_MENUSELECT:
    case WM_MENUEND:
        return toClient(hwnd, msg, mp1, mp2);
    default:
        // WM_CLOSE among them: the default posts WM_QUIT.
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

void registerFrameClass() {
    // QWL_USER is the application's.
    WinRegisterClass(NULLHANDLE, WC_FRAME, frameProc, CS_FRAME, sizeof(PVOID));
}

} // namespace pm::frame
