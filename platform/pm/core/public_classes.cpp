// The predefined window classes (frame, controls, menus, dialogs), registered
// once per process before the first window is created.
#include "controls/edit_classes.h"
#include "core/window_system.h"
#include "dialogs/register_classes.h"
#include "frame/frame.h"
#include "menu/menu.h"

namespace pm {

// Each part of the window system that provides a public class registers it
// here.
void registerPublicClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        controls::registerEditControls();
        frame::registerFrameClass();
        menu::registerMenuClass();
        dialogs::registerClasses();
    });
}

} // namespace pm
