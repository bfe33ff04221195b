// Dialogs made from templates: the dialog window in dialog units of its
// font, then its controls in template order with their styles, ids, texts
// and presentation parameters.
#pragma once

#include "pm/resources/dialog_template.h"
#include "pmwin.h"

#include <vector>

namespace pm::dialogs {

// As WinLoadDlg, from a template in memory; NULLHANDLE when the dialog or
// one of its controls cannot be created.
HWND createDialogFromTemplate(HWND parent, HWND owner, PFNWP dlgProc,
                              const resources::DialogTemplate& tpl, PVOID createParams);

// A PRESPARAMS block built from a template's presentation parameters, in the
// layout WinCreateWindow reads: ULONG cb of what follows, then per parameter
// ULONG id, ULONG cb and the value bytes. Empty when there are no parameters
// (pass nullptr then).
std::vector<unsigned char> presParamsBlob(const std::vector<resources::PresParam>& params);

inline void* presParamsPointer(std::vector<unsigned char>& blob) {
    return blob.empty() ? nullptr : blob.data();
}

} // namespace pm::dialogs
