#include "controls/control_classes.h"

#include "controls/button_control.h"
#include "controls/control_window.h"
#include "controls/entry_field.h"
#include "controls/list_box.h"
#include "controls/mle.h"
#include "controls/static_control.h"

namespace pm::controls {

void registerControlClasses() {
    WinRegisterClass(NULLHANDLE, WC_ENTRYFIELD, controlProc<EntryField>, CS_PUBLIC,
                     kControlWindowData);
    WinRegisterClass(NULLHANDLE, WC_MLE, controlProc<Mle>, CS_PUBLIC, kControlWindowData);
    dialogs::registerStaticClass();
    dialogs::registerButtonClass();
    dialogs::registerListBoxClasses();
}

} // namespace pm::controls
