// Menus and accelerator tables from the program's resources. A menu loaded
// for a frame becomes the frame's menu bar (FID_MENU), replacing any it had;
// for any other window a hidden pop-up menu owned by it.
#include "frame/frame.h"

#include "core/window_system.h"
#include "menu/menu.h"
#include "pm/resources/accel_table.h"
#include "pm/resources/menu_template.h"

namespace {

bool isFrame(HWND hwnd) {
    char name[16] = {};
    WinQueryClassName(hwnd, sizeof name, name);
    return std::string(name) == "#1";
}

} // namespace

HWND WinLoadMenu(HWND hwndFrame, HMODULE, ULONG idMenu) {
    auto menu = pm::resources::loadMenu(static_cast<std::uint16_t>(idMenu));
    if (!menu) {
        pm::setLastError(PMERR_RESOURCE_NOT_FOUND);
        return NULLHANDLE;
    }
    if (!isFrame(hwndFrame))
        return pm::menu::createMenu(HWND_DESKTOP, hwndFrame, idMenu, 0, menu->items);
    if (HWND old = WinWindowFromID(hwndFrame, FID_MENU))
        WinDestroyWindow(old);
    HWND bar = pm::menu::createMenu(hwndFrame, hwndFrame, FID_MENU, MS_ACTIONBAR | WS_VISIBLE,
                                    menu->items);
    if (bar != NULLHANDLE)
        pm::frame::layoutFrameControls(hwndFrame);
    return bar;
}

HACCEL WinLoadAccelTable(HAB, HMODULE, ULONG idAccelTable) {
    auto table = pm::resources::loadAccelTable(static_cast<std::uint16_t>(idAccelTable));
    if (!table) {
        pm::setLastError(PMERR_RESOURCE_NOT_FOUND);
        return NULLHANDLE;
    }
    std::vector<ACCEL> entries;
    for (const auto& e : table->entries)
        entries.push_back(ACCEL{e.fs, e.key, e.cmd});
    return pm::createAccelTable(std::move(entries));
}
