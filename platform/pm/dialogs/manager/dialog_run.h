// Running a dialog modally on the calling thread.
#pragma once

#include "pmwin.h"

#include <optional>

namespace pm::dialogs {

// A dialog made by the calling thread, which alone may run it.
bool isDialogOfCaller(HWND dlg);

// Shows the dialog and runs its modal loop with the owner disabled until it
// is dismissed. nullopt when the loop ended otherwise (WM_QUIT, or the
// dialog was destroyed); the dialog is hidden then.
std::optional<ULONG> processDialog(HWND dlg);

} // namespace pm::dialogs
