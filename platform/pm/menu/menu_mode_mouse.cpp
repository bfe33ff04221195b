// The mouse in menu mode. The bar (or the pop-up) holds the capture, so
// clicks anywhere arrive here: on a bar item they open its pull-down (again:
// close it), a release over a pull-down item chooses it, and a click outside
// every menu leaves menu mode.
#include "menu/menu_geometry.h"
#include "menu/menu_mode.h"

namespace pm::menu {

MenuMode::Hit MenuMode::hitTest(POINTL screen) {
    auto inside = [&](MenuWindow& m) -> Hit {
        POINTL p = screen;
        WinMapWindowPoints(HWND_DESKTOP, m.hwnd(), &p, 1);
        RECTL r{};
        WinQueryWindowRect(m.hwnd(), &r);
        if (p.x < r.xLeft || p.x >= r.xRight || p.y < r.yBottom || p.y >= r.yTop)
            return {};
        return {&m, geometry::itemAt(m.itemRects(), p.x, p.y)};
    };
    for (auto it = open_.rbegin(); it != open_.rend(); ++it)
        if (MenuWindow* m = MenuWindow::from(*it))
            if (Hit hit = inside(*m); hit.menu)
                return hit;
    return inside(root_);
}

void MenuMode::mouse(ULONG msg, POINTL screen) {
    Hit hit = hitTest(screen);
    if (msg == WM_BUTTON1DOWN)
        press(hit);
    else if (msg == WM_MOUSEMOVE && active_)
        hover(hit);
    else if (msg == WM_BUTTON1UP && active_)
        release(hit);
}

void MenuMode::press(const Hit& hit) {
    bool wasActive = active_;
    if (!hit.menu) {
        end();
        return;
    }
    armed_ = true;
    bool usable =
        hit.menu->items().valid(hit.index) && hit.menu->items().at(hit.index).selectable();
    if (hit.menu == &root_ && !isPopup()) {
        if (!usable) {
            if (wasActive)
                end();
            return;
        }
        if (wasActive && hit.index == root_.hilite() && !open_.empty()) {
            end();
            return;
        }
        if (!wasActive)
            begin();
        select(root_, hit.index);
        return;
    }
    if (active_ && usable)
        select(*hit.menu, hit.index);
}

void MenuMode::hover(const Hit& hit) {
    if (!hit.menu || !hit.menu->items().valid(hit.index) || hit.index == hit.menu->hilite())
        return;
    bool usable = hit.menu->items().at(hit.index).selectable();
    armed_ = true;
    if (hit.menu == &root_ && !isPopup()) {
        // Sliding along the bar switches pull-downs only while one is open.
        if (!open_.empty() && usable)
            select(root_, hit.index);
        return;
    }
    closeAfter(*hit.menu);
    if (usable)
        select(*hit.menu, hit.index);
    else
        hit.menu->setHilite(-1);
}

void MenuMode::release(const Hit& hit) {
    if (armed_ && hit.menu && hit.menu->items().valid(hit.index))
        choose(*hit.menu, hit.index);
}

} // namespace pm::menu
