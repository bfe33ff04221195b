// The demo's input box: a child window that takes the focus, shows the line
// typed into it and reports every key. F2 puts a fixed text on the
// clipboard; F3 reads the clipboard; Enter reports the line and clears it.
#pragma once

#include "pmwin.h"

namespace demo {

inline constexpr const char* kInputClass = "DemoInput";
inline HAB appHab = NULLHANDLE; // the demo thread's anchor block, for the clipboard calls
inline constexpr const char* kClipboardText = "clipboard from the demo: ünïcode ✓";

MRESULT EXPENTRY InputProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

} // namespace demo
