// Small questions about the window tree that the dialog code asks often.
#pragma once

#include "pmwin.h"

namespace pm::dialogs {

// The top-level window hwnd belongs to (itself if it is one); NULLHANDLE for
// the desktop, object windows and invalid handles.
HWND topLevelWindow(HWND hwnd);

// hwnd is ancestor or lies inside it.
inline bool isInside(HWND hwnd, HWND ancestor) {
    return hwnd != NULLHANDLE && WinIsChild(hwnd, ancestor);
}

// The control that has the focus when it lies in dlg, else NULLHANDLE.
HWND focusIn(HWND dlg);

} // namespace pm::dialogs
