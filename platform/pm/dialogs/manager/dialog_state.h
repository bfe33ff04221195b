// What the dialog manager keeps for each dialog window: the dialog procedure
// and the result it was dismissed with. Only the dialog's own thread touches
// a state; the registry itself may be consulted from any thread.
#pragma once

#include "pmwin.h"

#include <memory>

namespace pm::dialogs {

struct DialogState {
    PFNWP dlgProc = nullptr;
    HWND focusBefore = NULLHANDLE; // where the focus was when the dialog was made
    bool dismissed = false;
    ULONG result = 0;
};

void attachDialogState(HWND dlg, std::shared_ptr<DialogState> state);
void detachDialogState(HWND dlg);
// nullptr when hwnd is not a dialog.
std::shared_ptr<DialogState> dialogState(HWND dlg);

} // namespace pm::dialogs
