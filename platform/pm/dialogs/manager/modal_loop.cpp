#include "dialogs/manager/modal_loop.h"

#include "core/window_system.h"
#include "dialogs/manager/window_tree.h"

namespace pm::dialogs {

namespace {

// Counts the disabling in the owner's record; true when this scope disabled it.
bool takeDisable(HWND top) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(top);
    // A window its program disabled on its own stays the program's business.
    if (!w || (w->disableCount == 0 && (w->style & WS_DISABLED)))
        return false;
    w->disableCount++;
    return true;
}

// True when this was the last modal window keeping it disabled.
bool releaseDisable(HWND top) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(top);
    return w && w->disableCount > 0 && --w->disableCount == 0;
}

} // namespace

ModalScope::ModalScope(HWND dlg, HWND focusBefore) : dlg_(dlg), previousFocus_(focusBefore) {
    ownerTop_ = topLevelWindow(WinQueryWindow(dlg, QW_OWNER));
    if (ownerTop_ == dlg)
        ownerTop_ = NULLHANDLE;
    if (isInside(previousFocus_, dlg))
        previousFocus_ = NULLHANDLE; // run again after a dismissal: back to the owner
    if (ownerTop_ != NULLHANDLE && takeDisable(ownerTop_)) {
        disabled_ = true;
        WinEnableWindow(ownerTop_, FALSE);
    }
}

ModalScope::~ModalScope() {
    if (disabled_ && releaseDisable(ownerTop_))
        WinEnableWindow(ownerTop_, TRUE);
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    if (focus != NULLHANDLE && !isInside(focus, dlg_))
        return; // the user went elsewhere meanwhile
    if (previousFocus_ != NULLHANDLE && WinIsWindow(NULLHANDLE, previousFocus_) &&
        WinIsWindowEnabled(topLevelWindow(previousFocus_)))
        WinSetFocus(HWND_DESKTOP, previousFocus_);
    else if (ownerTop_ != NULLHANDLE && WinIsWindow(NULLHANDLE, ownerTop_))
        WinSetActiveWindow(HWND_DESKTOP, ownerTop_);
}

bool runDialogLoop(HWND dlg, const std::function<bool()>& done) {
    ThreadState& self = currentThread();
    QMSG q;
    while (!done()) {
        if (!WinGetMsg(self.hab, &q, NULLHANDLE, 0, 0)) {
            WinPostQueueMsg(self.hmq, WM_QUIT, q.mp1, q.mp2);
            return false;
        }
        if (q.msg == WM_CHAR)
            if (HWND focus = focusIn(dlg))
                q.hwnd = focus;
        WinDispatchMsg(self.hab, &q);
    }
    return true;
}

} // namespace pm::dialogs
