// Menus (WC_MENU): a menu bar across the top of a frame, and pull-downs that
// open below its items as borderless top-level windows. What the frame and
// the window system's registration need from this folder.
#pragma once

#include "pm/resources/menu_template.h"
#include "pmwin.h"

#include <vector>

namespace pm::menu {

void registerMenuClass();

// A menu window holding the template's items, with a hidden pull-down menu
// window for each submenu. With MS_ACTIONBAR in style it is a menu bar.
HWND createMenu(HWND parent, HWND owner, ULONG id, ULONG style,
                const std::vector<resources::MenuItem>& items);

// Whether hwnd is a pull-down opened from bar (at any depth).
bool belongsTo(HWND hwnd, HWND bar);

} // namespace pm::menu
