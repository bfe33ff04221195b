// The window classes of this part of the window system.
#include "dialogs/register_classes.h"

#include "controls/button_control.h"
#include "controls/list_box.h"
#include "controls/static_control.h"
#include "dialogs/manager/dialog_window.h"

namespace pm::dialogs {

void registerClasses() {
    registerDialogClass();
    registerStaticClass();
    registerButtonClass();
    registerListBoxClasses();
}

} // namespace pm::dialogs
