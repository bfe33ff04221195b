// The block of a DLGTEMPLATE statement: one DIALOG with its controls.
//
//   DIALOG "text", id, x, y, cx, cy [, style [, frame flags]]
//       [PRESPARAMS ...]
//   BEGIN
//       CONTROL "text", id, x, y, cx, cy, class [, style]
//       LTEXT | CTEXT | RTEXT | PUSHBUTTON | DEFPUSHBUTTON | GROUPBOX | ENTRYFIELD
//               "text", id, x, y, cx, cy [, style]      (style is added to the usual one)
//       ICON icon id, id, x, y, cx, cy [, style]        (an SS_ICON static, text "#icon id")
//           [PRESPARAMS id, value [, value]...]         (a string adds its bytes and a NUL,
//                                                        a number a 32-bit word)
//   END
//
// A control's class is a WC_* constant or a class name in quotes; CONTROL's
// text may be a number n, which stands for "#n".
#pragma once

#include "cursor.h"

#include "pm/resources/dialog_template.h"

namespace qrc {

// Reads BEGIN, the DIALOG statement with its controls, and END.
pm::resources::DialogTemplate parseDialogBlock(Cursor& in);

} // namespace qrc
