/*
 * Logs the frame's size, state, activation and closing, and gives it a menu bar built in code.
 * FrameLogger observes without taking over: its messages go on to the saved frame procedure.
 */
#include "demo_log.h"
#include "demo_parts.h"
#include "frame/frame.h"
#include "menu/menu.h"

namespace demo {

namespace {

PFNWP frameProc = nullptr;

const char* stateName(ULONG fl) {
    // The caller has checked that one of the three state flags is set, so what is neither
    // minimized nor maximized is a restore.
    if (fl & SWP_MINIMIZE)
        return "minimized";
    if (fl & SWP_MAXIMIZE)
        return "maximized";
    return "restored";
}

MRESULT EXPENTRY FrameLogger(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_SIZE:
        say("SIZE %d %d", SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
        break;
    case WM_WINDOWPOSCHANGED: {
        const SWP* swp = static_cast<const SWP*>(PVOIDFROMMP(mp1));
        // Plain moves and size changes also arrive here; without this test they would be logged as
        // "restored".
        if (swp && (swp->fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE)))
            say("STATE %s", stateName(swp->fl));
        break;
    }
    case WM_ACTIVATE:
        say("ACTIVE %d", SHORT1FROMMP(mp1) ? 1 : 0);
        break;
    case WM_SYSCOMMAND:
        if (SHORT1FROMMP(mp1) == SC_CLOSE)
            say("SYSCOMMAND SC_CLOSE");
        break;
    case WM_CLOSE:
        say("CLOSE");
        break;
    default:
        break;
    }
    return frameProc(hwnd, msg, mp1, mp2);
}

std::vector<pm::resources::MenuItem> menuItems() {
    using pm::resources::MenuItem;
    // The tilde marks the letter that picks the item from the keyboard. About has no submenu and
    // acts as a command straight from the bar.
    MenuItem file{"~File", MIS_TEXT | MIS_SUBMENU, 0, kCmdFile, {}};
    file.submenu.push_back(MenuItem{"~Say hello", MIS_TEXT, 0, kCmdHello, {}});
    file.submenu.push_back(MenuItem{"E~xit", MIS_TEXT, 0, kCmdExit, {}});
    return {file, MenuItem{"~About", MIS_TEXT, 0, kCmdAbout, {}}};
}

} // namespace

void dressFrame(HWND frame) {
    frameProc = WinSubclassWindow(frame, FrameLogger);
    // What loading a menu resource does, from items made here.
    pm::menu::createMenu(frame, frame, FID_MENU, MS_ACTIONBAR | WS_VISIBLE, menuItems());
    // The menu joins a frame that already has its controls, so they are laid out again to make
    // room for it.
    pm::frame::layoutFrameControls(frame);
}

} // namespace demo
