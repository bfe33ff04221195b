// Menu windows built from a menu template.
#include "menu/menu.h"

namespace pm::menu {

// Calls itself for each submenu, with the menu being built as the owner, so nested pull-downs form
// an owner chain back to the outermost menu.
HWND createMenu(HWND parent, HWND owner, ULONG id, ULONG style,
                const std::vector<resources::MenuItem>& items) {
    HWND menu = WinCreateWindow(parent, WC_MENU, nullptr, style, 0, 0, 0, 0, owner, HWND_TOP, id,
                                nullptr, nullptr);
    if (menu == NULLHANDLE)
        return NULLHANDLE;
    for (const resources::MenuItem& item : items) {
        MENUITEM info{};
        // Appending keeps the items in template order.
        info.iPosition = MIT_END;
        info.afStyle = item.style;
        info.afAttribute = item.attribute;
        info.id = item.id;
        if (item.style & MIS_SUBMENU) {
            // Pull-downs are hidden top-level windows until they open.
            info.hwndSubMenu = createMenu(HWND_DESKTOP, menu, item.id, 0, item.submenu);
            if (info.hwndSubMenu == NULLHANDLE) {
                WinDestroyWindow(menu);
                return NULLHANDLE;
            }
        }
        // Sent rather than posted: info lives on this stack frame and must stay valid until the
        // menu has handled the message.
        WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&info), MPFROMP(item.text.c_str()));
    }
    return menu;
}

} // namespace pm::menu
