// System metrics. Under a desktop the frame's title bar and sizing border
// belong to the window manager, so their sizes here are 0; the menu bar is
// drawn by the frame itself.
#include "core/window_system.h"

namespace pm {

int menuBarHeight() {
    return gfx::Font::defaultUi().height() + 8;
}

} // namespace pm

using namespace pm;

LONG WinQuerySysValue(HWND, LONG iSysValue) {
    WindowSystem& ws = WindowSystem::get();
    ws.driver();
    switch (iSysValue) {
    case SV_CXSCREEN:
    case SV_CXFULLSCREEN: {
        std::lock_guard<std::mutex> g(ws.lock);
        return ws.desktop->cx;
    }
    case SV_CYSCREEN:
    case SV_CYFULLSCREEN: {
        std::lock_guard<std::mutex> g(ws.lock);
        return ws.desktop->cy;
    }
    case SV_CXSIZEBORDER:
    case SV_CYSIZEBORDER:
    case SV_CYTITLEBAR:
        return 0;
    case SV_CYMENU:
        return menuBarHeight();
    case SV_CXBORDER:
    case SV_CYBORDER:
        return 1;
    case SV_CXDLGFRAME:
    case SV_CYDLGFRAME:
        return 2;
    case SV_CXVSCROLL:
    case SV_CYHSCROLL:
        return 16;
    case SV_CXMINMAXBUTTON:
    case SV_CYMINMAXBUTTON:
        return 0;
    case SV_CXICON:
    case SV_CYICON:
    case SV_CXPOINTER:
    case SV_CYPOINTER:
        return 32;
    case SV_DBLCLKTIME:
        return 500;
    case SV_CXDBLCLK:
    case SV_CYDBLCLK:
        return 4;
    case SV_CURSORRATE:
        return 530;
    case SV_SWAPBUTTON:
    case SV_ALARM:
        return 0;
    default:
        return 0;
    }
}
