// One menu window: its items, the highlighted item, and for a menu bar the
// menu mode that runs it together with its pull-downs.
#pragma once

#include "menu/menu_items.h"

#include "gfx/gfx.h"

#include <memory>
#include <vector>

namespace pm::menu {

class MenuMode;

class MenuWindow {
public:
    MenuWindow(HWND hwnd, bool bar);
    ~MenuWindow();
    MenuWindow(const MenuWindow&) = delete;
    MenuWindow& operator=(const MenuWindow&) = delete;

    // The instance behind a WC_MENU window, or nullptr for any other window.
    static MenuWindow* from(HWND hwnd);

    HWND hwnd() const { return hwnd_; }
    bool isBar() const { return bar_; }
    MenuItems& items() { return items_; }
    const MenuItems& items() const { return items_; }

    gfx::Font font() const;
    std::vector<gfx::Rect> itemRects() const;
    gfx::Size preferredSize() const; // of a pull-down

    int hilite() const { return hilite_; }
    void setHilite(int index);

    // The window that gets WM_INITMENU and the commands: the first owner
    // above the menus.
    HWND commandWindow() const;
    // The menu mode of the bar or pop-up this menu belongs to, or nullptr.
    MenuMode* mode();
    // Runs this menu as a pop-up from now on: it gets a menu mode of its own.
    MenuMode& popupMode();

    // Redraws after a change of the items; a shown pull-down is resized to fit.
    void changed();

    struct Found {
        MenuWindow* menu = nullptr;
        int index = -1;
    };
    // The item with this id here or, when deep, in the submenus below.
    Found find(USHORT id, bool deep);

    void destroySubmenus();

private:
    HWND hwnd_;
    bool bar_;
    MenuItems items_;
    int hilite_ = -1;
    std::unique_ptr<MenuMode> mode_; // bars and pop-ups only
};

MRESULT EXPENTRY menuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The MM_* messages (menu_messages.cpp); handled is false for any other.
MRESULT menuMessage(MenuWindow& menu, ULONG msg, MPARAM mp1, MPARAM mp2, bool& handled);
void paintMenu(MenuWindow& menu); // menu_paint.cpp

} // namespace pm::menu
