// The WC_MENU window procedure. Keys and mouse input go to the menu mode of
// the bar the menu belongs to, which drives the bar and its pull-downs as one.
#include "menu/menu.h"
#include "menu/menu_mode.h"
#include "menu/menu_window.h"

#include "core/window_system.h"

namespace pm::menu {

namespace {

MRESULT create(HWND hwnd, const CREATESTRUCT* cs) {
    bool bar = cs && (cs->flStyle & MS_ACTIONBAR);
    WinSetWindowPtr(hwnd, 0, new MenuWindow(hwnd, bar));
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    if (Window* w = ws.find(hwnd); w && w->isTopLevel())
        w->hostKind = host::WindowKind::Popup;
    return MRFROMSHORT(FALSE);
}

void destroy(MenuWindow* menu) {
    if (MenuMode* mode = menu->mode())
        mode->menuDestroyed(*menu);
    menu->destroySubmenus();
    std::unique_ptr<MenuWindow> owned(menu);
    WinSetWindowPtr(menu->hwnd(), 0, nullptr);
}

POINTL onScreen(HWND hwnd, MPARAM mp1) {
    POINTL p{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
    return p;
}

} // namespace

MRESULT EXPENTRY menuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE)
        return create(hwnd, static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2)));
    MenuWindow* menu = MenuWindow::from(hwnd);
    if (!menu)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    bool handled = false;
    MRESULT result = menuMessage(*menu, msg, mp1, mp2, handled);
    if (handled)
        return result;
    MenuMode* mode = menu->mode();
    switch (msg) {
    case WM_DESTROY:
        destroy(menu);
        return nullptr;
    case WM_PAINT:
        paintMenu(*menu);
        return nullptr;
    case WM_SIZE:
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case WM_QUERYDLGCODE:
        return MRFROMLONG(DLGC_MENU);
    case WM_CHAR:
        // Never passed on: the owner is the frame, which sends keys here.
        return MRFROMSHORT(mode && mode->key(mp1, mp2));
    case WM_ACTIVATE:
        // Pull-downs never keep the activation: it belongs to their frame.
        if (SHORT1FROMMP(mp1) && !menu->isBar())
            if (HWND frame = menu->commandWindow())
                WinSetActiveWindow(HWND_DESKTOP, frame);
        return nullptr;
    case WM_SETFOCUS:
        if (!SHORT1FROMMP(mp2) && mode)
            mode->focusLost();
        return nullptr;
    case WM_MOUSEMOVE:
        if (mode)
            mode->mouse(msg, onScreen(hwnd, mp1));
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1DOWN:
    case WM_BUTTON1UP:
        // Not passed on: a click in a pull-down must not activate it.
        if (mode)
            mode->mouse(msg, onScreen(hwnd, mp1));
        return MRFROMSHORT(TRUE);
    case WM_BUTTON2DOWN:
    case WM_BUTTON2UP:
    case WM_BUTTON3DOWN:
    case WM_BUTTON3UP:
        // A pop-up is worked with any button, as it was opened with one.
        if (mode && mode->popupActive())
            mode->mouse(msg == WM_BUTTON2DOWN || msg == WM_BUTTON3DOWN ? WM_BUTTON1DOWN
                                                                       : WM_BUTTON1UP,
                        onScreen(hwnd, mp1));
        return MRFROMSHORT(TRUE);
    case WM_BUTTON1DBLCLK: // its press came first and did the work
    case WM_BUTTON2DBLCLK:
    case WM_BUTTON3DBLCLK:
        return MRFROMSHORT(TRUE);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

void registerMenuClass() {
    WinRegisterClass(NULLHANDLE, WC_MENU, menuProc, 0, sizeof(void*));
}

} // namespace pm::menu
