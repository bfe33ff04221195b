/*
 * Runs a session of menu use for one root menu: it takes the focus and the mouse capture, opens
 * and closes a chain of pull-downs, and sends out the chosen command. start and popUp both enter
 * through begin, and finish undoes it. open_ lists the open pull-downs from the outermost inward,
 * without the root, so closing works from its end. Sent messages and focus changes can come back
 * into this object, so popUp and open check the state again after them, and ending_ bars a nested
 * finish.
 */
#include "menu/menu_mode.h"

#include "menu/lone_alt.h"
#include "menu/menu_geometry.h"

#include "core/window_system.h"

#include <algorithm>

namespace pm::menu {

namespace {

HWND topLevelWindow(HWND hwnd) {
    for (HWND parent; (parent = WinQueryWindow(hwnd, QW_PARENT)) != NULLHANDLE;) {
        if (parent == HWND_DESKTOP)
            return hwnd;
        hwnd = parent;
    }
    return NULLHANDLE;
}

// Makes the frame give the focus to target, not to the bar, when it is
// activated again.
void rememberFocus(HWND bar, HWND target) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(bar);
    Window* top = w ? topLevelOf(*w) : nullptr;
    // Replaced only while it still names the bar, so that a focus remembered since then is kept.
    if (top && top->lastFocus == bar)
        top->lastFocus = target;
}

} // namespace

void MenuMode::start(bool showSubmenu) {
    if (active_)
        return;
    begin();
    // first is -1 when nothing can be selected; the highlight is then cleared.
    int first = root_.items().nextSelectable(-1, 1);
    if (first >= 0 && showSubmenu && root_.items().at(first).hasSubmenu())
        open(root_, first, true);
    else
        root_.setHilite(first);
}

void MenuMode::begin() {
    // Read before the focus moves to the root, or the menu itself would be remembered.
    savedFocus_ = WinQueryFocus(HWND_DESKTOP);
    active_ = true;
    // Forgets an Alt already down, so that its release does not count as a lone Alt.
    LoneAlt::forThread().reset();
    sendInitMenu(root_);
    WinSetFocus(HWND_DESKTOP, root_.hwnd());
    WinSetCapture(HWND_DESKTOP, root_.hwnd());
}

void MenuMode::popUp(POINTL corner, int index) {
    if (active_)
        return;
    begin();
    // A handler run during begin may have ended menu mode; the pop-up then stays hidden.
    if (!active_)
        return;
    // Measured after WM_INITMENU, whose handler may have changed the items.
    gfx::Size size = root_.preferredSize();
    LONG screenW = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    LONG x = std::max<LONG>(0, std::min<LONG>(corner.x, screenW - size.cx));
    // With y up, a corner at 100 and a height of 150 would put the bottom at -50, so the pop-up
    // stands on the point instead, from 100 to 250.
    LONG y = corner.y - size.cy >= 0 ? corner.y - size.cy : corner.y;
    WinSetWindowPos(root_.hwnd(), HWND_TOP, x, y, size.cx, size.cy,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
    // A highlight asked for lands on the first item that can be chosen.
    if (root_.items().valid(index) && !root_.items().at(index).selectable())
        index = root_.items().nextSelectable(index, 1);
    root_.setHilite(index);
    armed_ = false;
}

void MenuMode::finish(bool giveFocusBack) {
    if (!active_ || ending_)
        return;
    ending_ = true;
    closeAfter(root_);
    root_.setHilite(-1);
    active_ = false;
    HWND root = root_.hwnd();
    if (WinQueryCapture(HWND_DESKTOP) == root)
        WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    HWND frame = root_.commandWindow();
    HWND back = savedFocus_;
    if (isPopup()) {
        WinShowWindow(root, FALSE);
        if (giveFocusBack && WinQueryFocus(HWND_DESKTOP) == root && back != NULLHANDLE &&
            WinIsWindow(NULLHANDLE, back))
            WinSetFocus(HWND_DESKTOP, back);
        // Cleared before WM_MENUEND is sent, so its handler finds menu mode fully over.
        ending_ = false;
        if (frame != NULLHANDLE)
            WinSendMsg(frame, WM_MENUEND, MPFROMSHORT(WinQueryWindowUShort(root, QWS_ID)),
                       MPFROMHWND(root));
        return;
    }
    // A bar gives the focus back only inside its own frame; otherwise the frame gets it.
    if (back == NULLHANDLE || back == root || !WinIsWindow(NULLHANDLE, back) ||
        !WinIsChild(back, frame))
        back = frame;
    HWND top = topLevelWindow(root);
    // If the focus or the activation has already moved on, taking it back would disturb the user,
    // so the target is only remembered for the next activation.
    if (giveFocusBack && WinQueryFocus(HWND_DESKTOP) == root &&
        WinQueryActiveWindow(HWND_DESKTOP) == top)
        WinSetFocus(HWND_DESKTOP, back);
    else
        rememberFocus(root, back);
    ending_ = false;
}

void MenuMode::focusLost() {
    // finish moves the focus itself; ending_ keeps that loss from counting as a new one.
    if (active_ && !ending_)
        finish(false);
}

void MenuMode::menuDestroyed(MenuWindow& menu) {
    if (&menu == &root_) {
        finish(false);
        return;
    }
    auto it = std::find(open_.begin(), open_.end(), menu.hwnd());
    // Pull-downs listed after the destroyed one were opened from it, so they leave the chain too.
    if (it != open_.end())
        open_.erase(it, open_.end());
}

void MenuMode::sendInitMenu(MenuWindow& menu) {
    HWND to = menu.commandWindow();
    if (to != NULLHANDLE)
        WinSendMsg(to, WM_INITMENU, MPFROMSHORT(WinQueryWindowUShort(menu.hwnd(), QWS_ID)),
                   MPFROMHWND(menu.hwnd()));
}

void MenuMode::open(MenuWindow& menu, int index, bool selectFirst) {
    closeAfter(menu);
    menu.setHilite(index);
    HWND subHwnd = menu.items().at(index).info.hwndSubMenu;
    MenuWindow* sub = MenuWindow::from(subHwnd);
    if (!sub)
        return;
    // The owner may change the items (grey some) before they show.
    sendInitMenu(*sub);
    // The WM_INITMENU handler may have ended menu mode, removed the item or destroyed the
    // pull-down.
    if (!active_ || !menu.items().valid(index) || MenuWindow::from(subHwnd) != sub)
        return;
    place(menu, index, *sub);
    open_.push_back(subHwnd);
    sub->setHilite(selectFirst ? sub->items().nextSelectable(-1, 1) : -1);
}

void MenuMode::place(MenuWindow& parent, int index, MenuWindow& sub) {
    gfx::Size size = sub.preferredSize();
    gfx::Rect item = parent.itemRects().at(static_cast<size_t>(index));
    RECTL inParent{};
    WinQueryWindowRect(parent.hwnd(), &inParent);
    // Below a bar item, or beside a pull-down item with the frames overlapping.
    POINTL corner = parent.isBar()
                        ? POINTL{item.xLeft, 0}
                        : POINTL{inParent.xRight - geometry::kFrame, item.yTop + geometry::kFrame};
    WinMapWindowPoints(parent.hwnd(), HWND_DESKTOP, &corner, 1);
    LONG screenW = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    LONG x = std::max<LONG>(0, std::min<LONG>(corner.x, screenW - size.cx));
    // Unlike a pop-up, a pull-down too tall for the room below is pushed up to the screen's bottom
    // edge.
    LONG y = std::max<LONG>(0, corner.y - size.cy);
    WinSetWindowPos(sub.hwnd(), HWND_TOP, x, y, size.cx, size.cy,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
}

void MenuMode::closeAfter(MenuWindow& menu) {
    // With A, B and C open, closeAfter(A) hides C, then B. The root is not in the list, so passing
    // it closes them all.
    while (!open_.empty() && open_.back() != menu.hwnd()) {
        HWND h = open_.back();
        open_.pop_back();
        if (MenuWindow* m = MenuWindow::from(h))
            m->setHilite(-1);
        WinShowWindow(h, FALSE);
    }
}

void MenuMode::closeLast() {
    if (open_.empty())
        return;
    // With two open, the parent is the first; with one, it is the root.
    MenuWindow* parent = open_.size() > 1 ? MenuWindow::from(open_[open_.size() - 2]) : &root_;
    closeAfter(parent ? *parent : root_);
}

MenuWindow& MenuMode::deepest() {
    for (auto it = open_.rbegin(); it != open_.rend(); ++it)
        if (MenuWindow* m = MenuWindow::from(*it))
            return *m;
    return root_;
}

void MenuMode::activate(MenuWindow& menu, int index) {
    if (!menu.items().valid(index) || !menu.items().at(index).selectable())
        return;
    if (menu.items().at(index).hasSubmenu())
        open(menu, index, true);
    else
        choose(menu, index);
}

void MenuMode::choose(MenuWindow& menu, int index) {
    const Item& item = menu.items().at(index);
    if (!item.selectable() || item.hasSubmenu())
        return;
    // Copied because finish can run handlers that change the items and leave the reference
    // dangling.
    USHORT id = item.info.id;
    USHORT style = item.info.afStyle;
    HWND to = menu.commandWindow();
    finish(true);
    // The command comes after the pop-up has gone and the focus is back.
    ULONG msg = (style & MIS_SYSCOMMAND) ? WM_SYSCOMMAND
                : (style & MIS_HELP)     ? WM_HELP
                                         : WM_COMMAND;
    if (to != NULLHANDLE)
        WinPostMsg(to, msg, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
}

void MenuMode::select(MenuWindow& menu, int index) {
    closeAfter(menu);
    if (menu.items().at(index).hasSubmenu() && menu.items().at(index).selectable())
        open(menu, index, false);
    else
        menu.setHilite(index);
}

} // namespace pm::menu
