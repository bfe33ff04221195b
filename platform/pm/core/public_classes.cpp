// The predefined window classes (frame, controls, menus, dialogs), registered
// once per process before the first window is created.
#include "controls/control_classes.h"
#include "core/window_system.h"
#include "dialogs/manager/dialog_window.h"
#include "frame/frame.h"
#include "menu/menu.h"

namespace pm {

// Each part of the window system that provides a public class registers it
// here.
void registerPublicClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        controls::registerControlClasses();
        frame::registerFrameClass();
        menu::registerMenuClass();
        dialogs::registerDialogClass();
    });
}

} // namespace pm
