/*
 * Answers from the live window tree and keeps nothing: one query climbs the parent links until the
 * desktop is next, the other tests the current focus against a dialog's subtree.
 */
#include "dialogs/manager/window_tree.h"

namespace pm::dialogs {

HWND topLevelWindow(HWND hwnd) {
    if (hwnd == NULLHANDLE || hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT)
        return NULLHANDLE;
    for (HWND cur = hwnd; cur != NULLHANDLE;) {
        HWND parent = WinQueryWindow(cur, QW_PARENT);
        if (parent == HWND_DESKTOP)
            return cur;
        cur = parent;
    }
    return NULLHANDLE; // an object window or a stale handle
}

HWND focusIn(HWND dlg) {
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    return isInside(focus, dlg) ? focus : NULLHANDLE;
}

} // namespace pm::dialogs
