#include "dialogs/manager/dialog_run.h"

#include "core/window_system.h"
#include "dialogs/manager/dialog_state.h"
#include "dialogs/manager/modal_loop.h"
#include "dialogs/manager/window_tree.h"

namespace pm::dialogs {

bool isDialogOfCaller(HWND dlg) {
    HMQ hmq = currentThread().hmq;
    return dialogState(dlg) && hmq != NULLHANDLE && WinQueryWindowULong(dlg, QWL_HMQ) == hmq;
}

std::optional<ULONG> processDialog(HWND dlg) {
    std::shared_ptr<DialogState> state = dialogState(dlg);
    if (!state || !isDialogOfCaller(dlg))
        return std::nullopt;
    state->dismissed = false;
    ModalScope modal(dlg, state->focusBefore);
    WinShowWindow(dlg, TRUE);
    if (focusIn(dlg) == NULLHANDLE) // shown again after a dismissal
        WinSetActiveWindow(HWND_DESKTOP, dlg);
    runDialogLoop(dlg, [&] { return state->dismissed || !WinIsWindow(NULLHANDLE, dlg); });
    if (state->dismissed)
        return state->result;
    if (WinIsWindow(NULLHANDLE, dlg))
        WinShowWindow(dlg, FALSE);
    return std::nullopt;
}

} // namespace pm::dialogs

using namespace pm::dialogs;

ULONG WinProcessDlg(HWND hwndDlg) {
    if (!isDialogOfCaller(hwndDlg))
        return DID_ERROR;
    // Ended without a dismissal (the program is quitting): as if cancelled.
    return processDialog(hwndDlg).value_or(DID_CANCEL);
}

BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult) {
    std::shared_ptr<DialogState> state = dialogState(hwndDlg);
    if (!state)
        return FALSE;
    pm::runOnWindowThread(hwndDlg, [&] {
        state->dismissed = true;
        state->result = usResult;
        WinShowWindow(hwndDlg, FALSE);
    });
    // Wakes a modal loop that is waiting for messages (a dismissal from a
    // sent message or another thread is not one of them).
    WinPostMsg(hwndDlg, WM_NULL, nullptr, nullptr);
    return TRUE;
}

ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams) {
    HWND dlg = WinLoadDlg(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams);
    if (dlg == NULLHANDLE)
        return DID_ERROR;
    ULONG result = WinProcessDlg(dlg);
    WinDestroyWindow(dlg);
    return result;
}

HWND WinWindowFromIDDlg(HWND hwndDlg, ULONG id) {
    return WinWindowFromID(hwndDlg, id);
}
