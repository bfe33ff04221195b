// Dialogs made from templates: the dialog window in dialog units of its
// font, then its controls in template order with their styles, ids, texts
// and presentation parameters.
#pragma once

#include "pm/resources/dialog_template.h"
#include "pmwin.h"

namespace pm::dialogs {

// As WinLoadDlg, from a template in memory; NULLHANDLE when the dialog or
// one of its controls cannot be created.
HWND createDialogFromTemplate(HWND parent, HWND owner, PFNWP dlgProc,
                              const resources::DialogTemplate& tpl, PVOID createParams);

} // namespace pm::dialogs
