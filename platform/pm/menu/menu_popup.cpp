// WinPopupMenu: a menu window that is no bar, shown where the user asked for
// it and run by a menu mode of its own.
#include "menu/menu_mode.h"
#include "menu/menu_window.h"

BOOL WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem,
                  ULONG fs) {
    using pm::menu::MenuWindow;
    MenuWindow* menu = MenuWindow::from(hwndMenu);
    if (!menu || menu->isBar() || hwndOwner == NULLHANDLE || !WinIsWindow(NULLHANDLE, hwndOwner))
        return FALSE;
    if (menu->mode() && menu->mode()->active())
        return FALSE;
    WinSetOwner(hwndMenu, hwndOwner);
    POINTL corner{x, y};
    WinMapWindowPoints(hwndParent, HWND_DESKTOP, &corner, 1);
    const int index = idItem >= 0 ? menu->items().indexOf(static_cast<USHORT>(idItem)) : -1;
    if ((fs & PU_POSITIONONITEM) && index >= 0) {
        // The item's corner at the point: the menu lies higher by its rows above.
        gfx::Size size = menu->preferredSize();
        WinSetWindowPos(hwndMenu, NULLHANDLE, 0, 0, size.cx, size.cy, SWP_SIZE);
        corner.y += size.cy - menu->itemRects().at(static_cast<std::size_t>(index)).yTop;
    }
    menu->popupMode().popUp(corner, (fs & PU_SELECTITEM) ? index : -1);
    return menu->mode()->active() ? TRUE : FALSE;
}
