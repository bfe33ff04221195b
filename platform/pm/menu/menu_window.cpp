/*
 * Keeps the state behind each menu window and finds related menus through window links. Climbing
 * the owners with from() ends at the topmost menu, whose menu mode serves the whole chain, and one
 * step further at the window that gets the commands. Downwards, the submenu handles in the items
 * lead the way for searching and destroying. Rectangles and sizes are worked out anew on each
 * call, so a change only has to invalidate or resize the window.
 */
#include "menu/menu_window.h"

#include "menu/menu.h"

#include "menu/menu_geometry.h"
#include "menu/menu_mode.h"

#include "core/window_system.h"

namespace pm::menu {

namespace {

bool isMenuClass(HWND hwnd) {
    char name[16] = {};
    WinQueryClassName(hwnd, sizeof name, name);
    return std::string(name) == "#4";
}

} // namespace

MenuWindow::MenuWindow(HWND hwnd, bool bar) : hwnd_(hwnd), bar_(bar) {
    if (bar_)
        mode_ = std::make_unique<MenuMode>(*this);
}

// Defined here because the header only forward-declares MenuMode, which unique_ptr needs complete
// to delete.
MenuWindow::~MenuWindow() = default;

MenuWindow* MenuWindow::from(HWND hwnd) {
    // The class is checked first because window word 0 holds a MenuWindow only in menu windows.
    if (hwnd == NULLHANDLE || !isMenuClass(hwnd))
        return nullptr;
    return static_cast<MenuWindow*>(WinQueryWindowPtr(hwnd, 0));
}

gfx::Font MenuWindow::font() const {
    return windowFont(hwnd_, gfx::Font::defaultUi());
}

std::vector<gfx::Rect> MenuWindow::itemRects() const {
    RECTL r{};
    WinQueryWindowRect(hwnd_, &r);
    if (bar_)
        return geometry::barItems(items_, r.xRight, r.yTop, font());
    return geometry::pulldownItems(items_, r.xRight, r.yTop, font());
}

gfx::Size MenuWindow::preferredSize() const {
    return geometry::pulldownSize(items_, font());
}

void MenuWindow::setHilite(int index) {
    // Any index out of range means no highlight, stored as -1.
    if (!items_.valid(index))
        index = -1;
    if (index == hilite_)
        return;
    hilite_ = index;
    WinInvalidateRect(hwnd_, nullptr, FALSE);
}

HWND MenuWindow::commandWindow() const {
    HWND owner = WinQueryWindow(hwnd_, QW_OWNER);
    while (owner != NULLHANDLE && from(owner))
        owner = WinQueryWindow(owner, QW_OWNER);
    return owner;
}

MenuMode* MenuWindow::mode() {
    MenuWindow* top = this;
    while (MenuWindow* up = from(WinQueryWindow(top->hwnd_, QW_OWNER)))
        top = up;
    return top->mode_.get();
}

MenuMode& MenuWindow::popupMode() {
    if (!mode_)
        mode_ = std::make_unique<MenuMode>(*this);
    return *mode_;
}

void MenuWindow::changed() {
    if (!items_.valid(hilite_))
        hilite_ = -1;
    WinInvalidateRect(hwnd_, nullptr, FALSE);
    if (bar_ || !WinIsWindowVisible(hwnd_))
        return;
    SWP pos{};
    WinQueryWindowPos(hwnd_, &pos);
    gfx::Size want = preferredSize();
    // The origin is the lower-left corner, so y moves to keep the top edge in place: with y 100
    // and height 80, shrinking to 60 gives y 120, and the top stays at 180.
    if (want.cx != pos.cx || want.cy != pos.cy)
        WinSetWindowPos(hwnd_, NULLHANDLE, pos.x, pos.y + pos.cy - want.cy, want.cx, want.cy,
                        SWP_MOVE | SWP_SIZE);
}

MenuWindow::Found MenuWindow::find(USHORT id, bool deep) {
    int index = items_.indexOf(id);
    if (index >= 0)
        return {this, index};
    if (!deep)
        return {};
    for (int i = 0; i < items_.count(); ++i) {
        if (MenuWindow* sub = from(items_.at(i).info.hwndSubMenu)) {
            Found found = sub->find(id, true);
            if (found.menu)
                return found;
        }
    }
    return {};
}

void MenuWindow::destroySubmenus() {
    for (int i = 0; i < items_.count(); ++i) {
        HWND sub = items_.at(i).info.hwndSubMenu;
        // Destroying a submenu runs this method for its own submenus through WM_DESTROY.
        if (sub != NULLHANDLE && from(sub))
            WinDestroyWindow(sub);
        items_.at(i).info.hwndSubMenu = NULLHANDLE;
    }
}

bool belongsTo(HWND hwnd, HWND bar) {
    if (!MenuWindow::from(hwnd))
        return false;
    // Starts at the owner, so a bar does not belong to itself.
    for (HWND h = WinQueryWindow(hwnd, QW_OWNER); MenuWindow::from(h);
         h = WinQueryWindow(h, QW_OWNER))
        if (h == bar)
            return true;
    return false;
}

} // namespace pm::menu
