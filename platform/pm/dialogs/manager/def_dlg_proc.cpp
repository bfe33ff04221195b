// The default dialog procedure.
#include "core/paint_scope.h"
#include "core/window_system.h"
#include "dialogs/manager/dialog_keys.h"

namespace pm::dialogs {

namespace {

// Dialog grey; a dialog border is a thick raised edge inside the window.
void paintDialog(HWND dlg) {
    PaintScope paint(dlg);
    if (gfx::Painter* p = paint.painter()) {
        gfx::Rect r = paint.window();
        p->fillRect(r, windowColor(dlg, PP_BACKGROUNDCOLOR, gfx::colors::dialogBackground));
        if (WinQueryWindowULong(dlg, QWL_STYLE) & FS_DLGBORDER) {
            p->frameRect(r, gfx::colors::buttonShadow);
            // Starts one pixel in so that the shadow frame stays visible around the raised edge.
            p->bevel({r.xLeft + 1, r.yBottom + 1, r.xRight - 1, r.yTop - 1}, true,
                     WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME));
        }
    }
}

} // namespace

} // namespace pm::dialogs

MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
    using namespace pm::dialogs;
    switch (msg) {
    case WM_INITDLG:
        return MRFROMSHORT(FALSE); // the dialog manager sets the focus
    case WM_COMMAND:
        // The command's id becomes the dialog's result. A dialog that must stay open after a
        // command has to handle WM_COMMAND itself, as fileDialogProc does.
        WinDismissDlg(hwndDlg, SHORT1FROMMP(mp1));
        return nullptr;
    case WM_CLOSE:
        // Goes through the dialog's own procedure instead of dismissing here, so closing the
        // window takes the same path as Esc and the procedure can act on it.
        WinSendMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        return nullptr;
    case WM_CHAR:
        // The result tells the sender whether the key was used.
        return MRFROMSHORT(processDialogKey(hwndDlg, mp1, mp2));
    case WM_PAINT:
        paintDialog(hwndDlg);
        return nullptr;
    // Notifications and help requests that the dialog's procedure passes on stop here and do not
    // reach WinDefWindowProc.
    case WM_CONTROL:
    case WM_HELP:
        return nullptr;
    default:
        return WinDefWindowProc(hwndDlg, msg, mp1, mp2);
    }
}
