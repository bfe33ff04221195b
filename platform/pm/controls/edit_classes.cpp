// Registration of the entry field and multi-line edit control classes.
#include "controls/edit_classes.h"

#include "controls/control_window.h"
#include "controls/entry_field.h"
#include "controls/mle.h"

namespace pm::controls {

void registerEditControls() {
    WinRegisterClass(NULLHANDLE, WC_ENTRYFIELD, controlProc<EntryField>, CS_PUBLIC, sizeof(void*));
    WinRegisterClass(NULLHANDLE, WC_MLE, controlProc<Mle>, CS_PUBLIC, sizeof(void*));
}

} // namespace pm::controls
