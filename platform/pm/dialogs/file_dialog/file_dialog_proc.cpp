// WinFileDlg and the file dialog's procedure.
#include "core/window_system.h"
#include "dialogs/file_dialog/file_dialog.h"
#include "dialogs/manager/dialog_run.h"
#include "dialogs/manager/dialog_window.h"

namespace pm::dialogs {

// Passes messages to the FileDialog stored in QWL_USER. The pointer is null until WM_INITDLG has
// stored it, hence the checks before commands and notifications.
MRESULT EXPENTRY fileDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto* dialog = static_cast<FileDialog*>(WinQueryWindowPtr(hwnd, QWL_USER));
    switch (msg) {
    case WM_INITDLG:
        dialog = static_cast<FileDialog*>(PVOIDFROMMP(mp2));
        // Stored before start() so that messages arriving while it runs find the object.
        WinSetWindowPtr(hwnd, QWL_USER, dialog);
        dialog->start();
        return MRFROMSHORT(FALSE);
    case WM_COMMAND:
        if (dialog)
            dialog->command(SHORT1FROMMP(mp1));
        return nullptr;
    case WM_CONTROL:
        if (dialog)
            dialog->control(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
        return nullptr;
    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::dialogs

// Runs the dialog to its end before returning. The FileDialog lives on this stack frame, so the
// window that points to it is destroyed before the function returns.
HWND WinFileDlg(HWND hwndParent, HWND hwndOwner, PFILEDLG pfild) {
    using namespace pm::dialogs;
    if (!pfild || pfild->cbSize != sizeof(FILEDLG))
        return NULLHANDLE;
    if (!pm::WindowSystem::get().driver() || pm::currentThread().hmq == NULLHANDLE)
        return NULLHANDLE;
    pfild->lSRC = FDS_SUCCESSFUL;
    FileDialog dialog(pfild);
    HWND dlg = dialog.create(hwndParent, hwndOwner);
    if (dlg == NULLHANDLE)
        return NULLHANDLE;
    pfild->lReturn = DID_CANCEL; // unless OK ends it
    // The object's address reaches fileDialogProc as mp2 of WM_INITDLG.
    initDialog(dlg, dialog.nameField(), &dialog);
    processDialog(dlg);
    WinDestroyWindow(dlg);
    // The handle stays non-zero to say the dialog ran, though it is gone now.
    return dlg;
}
