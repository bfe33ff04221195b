// The order of a dialog's controls for the keyboard: tab stops in z-order
// (template order), groups from one WS_GROUP control to the next, the
// default push button and mnemonics.
#pragma once

#include "pmwin.h"

#include <vector>

namespace pm::dialogs {

std::vector<HWND> dialogControls(HWND dlg); // in z-order, top first
ULONG dialogCode(HWND control);             // its answer to WM_QUERYDLGCODE
// Visible, enabled and not a static.
bool canTakeFocus(HWND control);

HWND firstTabStop(HWND dlg);
HWND nextTabStop(HWND dlg, HWND from, bool backwards);
HWND nextInGroup(HWND dlg, HWND from, bool backwards);
HWND defaultButton(HWND dlg);
// The control a mnemonic character picks, searching on from the focus; a
// static's mnemonic picks the control after the static.
HWND mnemonicTarget(HWND dlg, HWND from, ULONG ch);

} // namespace pm::dialogs
