/*
 * Creates dialog windows and routes their messages. createDialogWindow makes the hidden window,
 * then attaches the state in which dialogWindowProc finds the dialog procedure; initDialog comes
 * after that and after the controls exist, since it sends WM_INITDLG and settles the focus.
 * registerDialogClass has to run before the first creation.
 */
#include "dialogs/manager/dialog_window.h"

#include "core/window_system.h"
#include "dialogs/manager/dialog_state.h"

namespace pm::dialogs {

namespace {

host::WindowKind hostKindFor(ULONG style, ULONG frameFlags) {
    // Only a title bar makes the desktop decorate a dialog; a dialog border
    // alone is ours to draw.
    if ((style & FS_DLGBORDER) && !(frameFlags & FCF_TITLEBAR))
        return host::WindowKind::Borderless;
    return host::WindowKind::Dialog;
}

MRESULT EXPENTRY dialogWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Holding the shared_ptr keeps the state alive through the call even if the dialog procedure
    // destroys the window. Messages that arrive during WinCreateWindow find no state yet and go to
    // WinDefDlgProc.
    std::shared_ptr<DialogState> state = dialogState(hwnd);
    MRESULT r = state && state->dlgProc ? state->dlgProc(hwnd, msg, mp1, mp2)
                                        : WinDefDlgProc(hwnd, msg, mp1, mp2);
    // Detached only after the dialog procedure has handled WM_DESTROY, so dialogState still works
    // inside that handler.
    if (msg == WM_DESTROY)
        detachDialogState(hwnd);
    return r;
}

} // namespace

void registerDialogClass() {
    WinRegisterClass(NULLHANDLE, kDialogClass, dialogWindowProc, CS_SAVEBITS | CS_CLIPSIBLINGS,
                     sizeof(void*));
}

HWND createDialogWindow(const DialogWindowOptions& options) {
    // A copy, because options is const and the block is passed on through a non-const pointer.
    std::vector<unsigned char> presParams = options.presParams;
    // Read before initDialog can move the focus; ModalScope later uses it to give the focus back.
    HWND focusBefore = WinQueryFocus(HWND_DESKTOP);
    HWND dlg = WinCreateWindow(HWND_DESKTOP, kDialogClass, options.title.c_str(),
                               options.style & ~WS_VISIBLE, options.x, options.y, options.cx,
                               options.cy, options.owner, HWND_TOP, options.id, nullptr,
                               presParams.empty() ? nullptr : presParams.data());
    if (dlg == NULLHANDLE)
        return NULLHANDLE;
    {
        WindowSystem& ws = WindowSystem::get();
        std::lock_guard<std::mutex> g(ws.lock);
        if (Window* w = ws.find(dlg))
            w->hostKind = hostKindFor(options.style, options.frameFlags);
    }
    auto state = std::make_shared<DialogState>();
    state->dlgProc = options.dlgProc;
    state->focusBefore = focusBefore;
    attachDialogState(dlg, std::move(state));
    return dlg;
}

void initDialog(HWND dlg, HWND focusSuggestion, PVOID createParams) {
    MRESULT tookFocus = WinSendMsg(dlg, WM_INITDLG, MPFROMHWND(focusSuggestion), createParams);
    if (tookFocus)
        return;
    // With nothing to take the focus the dialog takes it, so Esc still works.
    bool usable = focusSuggestion != NULLHANDLE && WinIsWindow(NULLHANDLE, focusSuggestion);
    WinSetFocus(HWND_DESKTOP, usable ? focusSuggestion : dlg);
}

} // namespace pm::dialogs
