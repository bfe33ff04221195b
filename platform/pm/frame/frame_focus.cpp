// Where the focus goes when a frame is activated: back to the window that
// had it when the frame was last active, else to the client, else to the
// first child one can type into, so that a person can type at once.
#include "frame/frame_parts.h"

#include "core/window_system.h"
#include "menu/menu.h"

namespace pm::frame {

namespace {

bool usable(HWND hwnd) {
    return WinIsWindowVisible(hwnd) && WinIsWindowEnabled(hwnd);
}

bool acceptsTyping(HWND child) {
    ULONG code = LONGFROMMR(WinSendMsg(child, WM_QUERYDLGCODE, nullptr, nullptr));
    if (code & DLGC_ENTRYFIELD)
        return !WinSendMsg(child, EM_QUERYREADONLY, nullptr, nullptr);
    if (code & DLGC_MLE)
        return !WinSendMsg(child, MLM_QUERYREADONLY, nullptr, nullptr);
    return false;
}

// The first usable child, in the order the children were made, that pred
// accepts; the menu bar never.
template <class Pred> HWND firstChild(HWND frame, Pred pred) {
    HWND bar = WinWindowFromID(frame, FID_MENU);
    for (HWND c = WinQueryWindow(frame, QW_BOTTOM); c; c = WinQueryWindow(c, QW_PREV))
        if (c != bar && usable(c) && pred(c))
            return c;
    return NULLHANDLE;
}

} // namespace

HWND focusOnActivation(HWND frame) {
    HWND remembered = rememberedFocus(frame);
    if (remembered && remembered != frame && remembered != WinWindowFromID(frame, FID_MENU) &&
        usable(remembered))
        return remembered;
    if (HWND client = WinWindowFromID(frame, FID_CLIENT); client && usable(client))
        return client;
    if (HWND typing = firstChild(frame, acceptsTyping))
        return typing;
    if (HWND any = firstChild(frame, [](HWND) { return true; }))
        return any;
    return frame;
}

void activationChanged(HWND frame, bool active, HWND other) {
    if (!active) {
        // A pull-down of this frame's own menu that a display activated
        // hands the activation straight back (menu/menu_proc.cpp).
        HWND bar = WinWindowFromID(frame, FID_MENU);
        if (bar && !menu::belongsTo(other, bar))
            WinSendMsg(bar, MM_ENDMENUMODE, MPFROMSHORT(TRUE), nullptr);
        return;
    }
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    if (focus != NULLHANDLE && focus != frame && WinIsChild(focus, frame))
        return;
    WinSetFocus(HWND_DESKTOP, focusOnActivation(frame));
}

} // namespace pm::frame
