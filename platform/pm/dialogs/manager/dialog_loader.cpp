/*
 * Builds a dialog window and its controls from a template. WinLoadDlg finds the template by id,
 * and createDialogFromTemplate converts sizes from dialog units, places the window, creates the
 * controls, and only then runs the initialization and shows the dialog. Presentation parameters
 * are packed by presParamsBlob into one memory block for each window.
 */
#include "dialogs/manager/dialog_loader.h"

#include "base/fault_injection.h"
#include "core/window_system.h"
#include "dialogs/manager/dialog_navigation.h"
#include "dialogs/manager/dialog_placement.h"
#include "dialogs/manager/dialog_units.h"
#include "dialogs/manager/dialog_window.h"
#include "gfx/gfx.h"

#include <cstring>

namespace pm::dialogs {

namespace {

// Copies the value in the machine's own byte order; memcpy avoids any need for alignment, as value
// bytes of odd length may come before it.
void appendULong(std::vector<unsigned char>& out, ULONG v) {
    unsigned char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    out.insert(out.end(), b, b + sizeof v);
}

// This font sets the size of a dialog unit, so it scales the positions and sizes of the dialog and
// its controls.
gfx::Font dialogFont(const resources::WindowTemplate& frame) {
    const resources::PresParam* pp = frame.findPresParam(PP_FONTNAMESIZE);
    return pp ? gfx::Font::fromName(pp->text()) : gfx::Font::defaultUi();
}

POINTL placeFromTemplate(HWND parent, HWND owner, const resources::WindowTemplate& frame,
                         const DialogUnits& du, int cx, int cy) {
    POINTL pos{du.x(frame.x), du.y(frame.y)};
    // An explicit screen (or pointer) alignment overrides centring over the owner.
    if (frame.style & (FS_SCREENALIGN | FS_MOUSEALIGN))
        return placeDialog(HWND_DESKTOP, NULLHANDLE, cx, cy, pos);
    return placeDialog(parent, owner, cx, cy, pos);
}

bool createControl(HWND dlg, const resources::WindowTemplate& c, const DialogUnits& du) {
    // pp and text are locals that must live until WinCreateWindow returns, since it gets pointers
    // into them.
    std::vector<unsigned char> pp = presParamsBlob(c.presParams);
    std::string text = gfx::cp850ToUtf8(c.text);
    return WinCreateWindow(dlg, c.windowClass(), text.c_str(), c.style, du.x(c.x), du.y(c.y),
                           du.x(c.cx), du.y(c.cy), dlg, HWND_BOTTOM, c.id, nullptr,
                           presParamsPointer(pp)) != NULLHANDLE;
}

} // namespace

// With a 4-byte ULONG, one parameter with a 4-byte value gives a 16-byte block: the count 12, the
// id, the size 4 and the value.
std::vector<unsigned char> presParamsBlob(const std::vector<resources::PresParam>& params) {
    std::vector<unsigned char> out;
    if (params.empty())
        return out;
    appendULong(out, 0); // patched below
    for (const resources::PresParam& p : params) {
        appendULong(out, p.id);
        appendULong(out, static_cast<ULONG>(p.value.size()));
        out.insert(out.end(), p.value.begin(), p.value.end());
    }
    // The count leaves out its own ULONG and is known only after the last value has been added.
    ULONG total = static_cast<ULONG>(out.size() - sizeof(ULONG));
    std::memcpy(out.data(), &total, sizeof total);
    return out;
}

HWND createDialogFromTemplate(HWND parent, HWND owner, PFNWP dlgProc,
                              const resources::DialogTemplate& tpl, PVOID createParams) {
    const resources::WindowTemplate& frame = tpl.frame;
    DialogUnits du(dialogFont(frame));
    int cx = du.x(frame.cx), cy = du.y(frame.cy);
    // Placement needs the final pixel size, so cx and cy are converted first.
    POINTL at = placeFromTemplate(parent, owner, frame, du, cx, cy);

    DialogWindowOptions options;
    options.owner = owner;
    options.dlgProc = dlgProc;
    options.title = frame.text;
    options.style = frame.style;
    options.frameFlags = frame.frameFlags;
    options.id = frame.id;
    options.x = at.x;
    options.y = at.y;
    options.cx = cx;
    options.cy = cy;
    options.presParams = presParamsBlob(frame.presParams);
    HWND dlg = createDialogWindow(options);
    if (dlg == NULLHANDLE)
        return NULLHANDLE;
    for (const resources::WindowTemplate& c : tpl.controls) {
        if (!createControl(dlg, c, du)) {
            // Destroying the dialog also destroys the controls already made, so a failure leaves
            // no partial dialog behind.
            WinDestroyWindow(dlg);
            return NULLHANDLE;
        }
    }
    // Runs after the loop because firstTabStop searches the finished controls and WM_INITDLG
    // handlers expect them to exist.
    initDialog(dlg, firstTabStop(dlg), createParams);
    // Comes after initDialog, so what WM_INITDLG changed is in place by the time of this call.
    if (frame.style & WS_VISIBLE)
        WinShowWindow(dlg, TRUE);
    return dlg;
}

} // namespace pm::dialogs

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE, ULONG idDlg,
                PVOID pCreateParams) {
    // Every resource lives in the program itself, whatever module is named.
    if (idDlg > 0xFFFF || base::injectedFailure("PM_FAIL", "WinLoadDlg"))
        return NULLHANDLE;
    // The range check above keeps this narrowing exact; 0x10001 would otherwise load dialog 1.
    auto tpl = pm::resources::loadDialog(static_cast<std::uint16_t>(idDlg));
    if (!tpl) {
        // Only a missing template records an error here; the early return above sets none.
        pm::setLastError(PMERR_RESOURCE_NOT_FOUND);
        return NULLHANDLE;
    }
    return pm::dialogs::createDialogFromTemplate(hwndParent, hwndOwner, pfnDlgProc, *tpl,
                                                 pCreateParams);
}
