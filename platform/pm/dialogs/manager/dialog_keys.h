// The dialog manager's keyboard: Tab and Shift+Tab among the tab stops,
// arrows within a group, Enter for the default button, Esc for DID_CANCEL,
// and mnemonics (Alt+letter, or the letter alone where the focus is not on
// a control that takes text).
#pragma once

#include "pmwin.h"

namespace pm::dialogs {

// WM_CHAR that reached the dialog: true when it used the key.
bool processDialogKey(HWND dlg, MPARAM mp1, MPARAM mp2);

} // namespace pm::dialogs
