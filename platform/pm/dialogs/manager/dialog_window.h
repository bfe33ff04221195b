// Dialog windows: top-level windows of the dialog manager's own class, whose
// procedure hands every message to the dialog procedure (or WinDefDlgProc).
// Templates name their frame WC_FRAME; the dialog manager makes it this
// class instead so that dialogs do not depend on the standard frame.
#pragma once

#include "pmwin.h"

#include <string>
#include <vector>

namespace pm::dialogs {

inline constexpr const char* kDialogClass = "#dialog";

struct DialogWindowOptions {
    HWND owner = NULLHANDLE;
    PFNWP dlgProc = nullptr; // nullptr: WinDefDlgProc alone
    std::string title;       // window text, code page 850 like other top-level titles
    ULONG style = 0;         // WS_* and FS_* of the frame; WS_VISIBLE is left to showDialog
    ULONG frameFlags = 0;    // FCF_* of the frame
    ULONG id = 0;
    int x = 0, y = 0;                      // lower-left corner on the screen
    int cx = 0, cy = 0;                    // pixels
    std::vector<unsigned char> presParams; // PRESPARAMS block, may be empty
};

// Creates the (hidden) dialog window; NULLHANDLE when that fails.
HWND createDialogWindow(const DialogWindowOptions& options);

// Sends WM_INITDLG and, unless the dialog procedure answers TRUE (it set the
// focus itself), gives the focus to focusSuggestion.
void initDialog(HWND dlg, HWND focusSuggestion, PVOID createParams);

void registerDialogClass();

} // namespace pm::dialogs
