/*
 * Picks a dialog's lower-left corner in screen pixels: the owner's window decides first, then a
 * position given by the caller, then the parent's window, with the screen centre left when none
 * applies.
 */
#include "dialogs/manager/dialog_placement.h"

#include "dialogs/manager/window_tree.h"

#include <algorithm>

namespace pm::dialogs {

namespace {

POINTL centredOver(HWND top, int cx, int cy) {
    SWP swp;
    WinQueryWindowPos(top, &swp);
    return POINTL{swp.x + (swp.cx - cx) / 2, swp.y + (swp.cy - cy) / 2};
}

} // namespace

POINTL placeDialog(HWND parent, HWND owner, int cx, int cy, std::optional<POINTL> fromParent) {
    LONG screenCx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    LONG screenCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    POINTL at{(screenCx - cx) / 2, (screenCy - cy) / 2};
    if (HWND ownerTop = topLevelWindow(owner)) {
        at = centredOver(ownerTop, cx, cy);
    } else if (fromParent) {
        at = *fromParent;
        if (parent != HWND_DESKTOP)
            WinMapWindowPoints(parent, HWND_DESKTOP, &at, 1);
    } else if (HWND parentTop = topLevelWindow(parent)) {
        at = centredOver(parentTop, cx, cy);
    }
    // The max is applied last, so a dialog larger than the screen keeps its lower-left corner
    // visible: screenCx 800 and cx 1000 give min(at.x, -200), then 0.
    at.x = std::max<LONG>(0, std::min<LONG>(at.x, screenCx - cx));
    at.y = std::max<LONG>(0, std::min<LONG>(at.y, screenCy - cy));
    return at;
}

} // namespace pm::dialogs
