// The window classes of this part of the window system.
#include "dialogs/register_classes.h"

#include "dialogs/controls/button_control.h"
#include "dialogs/controls/static_control.h"
#include "dialogs/file_dialog/list_box.h"
#include "dialogs/manager/dialog_window.h"

namespace pm::dialogs {

void registerClasses() {
    registerDialogClass();
    registerStaticClass();
    registerButtonClass();
    registerListBoxClasses();
}

} // namespace pm::dialogs
