// Glue between a window and the C++ object that is its control: the object
// is made on WM_CREATE, kept in the window word after QWL_USER (which is the
// application's, as on every window) and freed on WM_DESTROY; every other message goes to its
// proc(). Args, if any, follow the window and its creation data into the constructor, so that one
// control class can serve several window classes.
#pragma once

#include "core/window_system.h"
#include "gfx/gfx.h"
#include "pmwin.h"

#include <memory>

namespace pm::controls {

// The window words of a control class: QWL_USER, then the control.
inline constexpr LONG kControlWord = sizeof(PVOID);
inline constexpr ULONG kControlWindowData = 2 * sizeof(PVOID);

template <class Control, auto... Args>
MRESULT EXPENTRY controlProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) {
        auto* cs = static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2));
        auto control = std::make_unique<Control>(hwnd, cs ? *cs : CREATESTRUCT{}, Args...);
        if (!WinSetWindowPtr(hwnd, kControlWord, control.get()))
            return MRFROMSHORT(TRUE); // refuse the creation
        control.release();
        return nullptr;
    }
    auto* control = static_cast<Control*>(WinQueryWindowPtr(hwnd, kControlWord));
    if (!control)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    if (msg == WM_DESTROY) {
        WinSetWindowPtr(hwnd, kControlWord, nullptr);
        std::unique_ptr<Control> owned(control);
        owned->destroy();
        return nullptr;
    }
    return control->proc(msg, mp1, mp2);
}

// Tells the owner about a change: WM_CONTROL with the id and the code.
inline MRESULT notifyOwner(HWND hwnd, USHORT code) {
    HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    if (owner == NULLHANDLE)
        return nullptr;
    auto id = static_cast<USHORT>(WinQueryWindowUShort(hwnd, QWS_ID));
    return WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, code), MPFROMHWND(hwnd));
}

// The window's own rectangle, {0, 0, cx, cy}.
inline gfx::Rect clientRect(HWND hwnd) {
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    return gfx::Rect{r.xLeft, r.yBottom, r.xRight, r.yTop};
}

// The colours a text control draws with: its presentation parameters, or
// the system's. A disabled control greys its text whatever it was given.
struct TextColors {
    gfx::Rgb background, text, selectedBackground, selectedText;
};

inline TextColors textColors(HWND hwnd) {
    return TextColors{windowColor(hwnd, PP_BACKGROUNDCOLOR, gfx::colors::windowBackground),
                      WinIsWindowEnabled(hwnd)
                          ? windowColor(hwnd, PP_FOREGROUNDCOLOR, gfx::colors::windowText)
                          : gfx::colors::disabledText,
                      windowColor(hwnd, PP_HILITEBACKGROUNDCOLOR, gfx::colors::highlightBackground),
                      windowColor(hwnd, PP_HILITEFOREGROUNDCOLOR, gfx::colors::highlightText)};
}

} // namespace pm::controls
