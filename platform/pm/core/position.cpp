// Position, size, z-order, visibility, enabling, and the host windows that
// show top-level windows.
#include "core/window_system.h"

#include <algorithm>

namespace pm {

namespace {

// Window changes pass through WinSetWindowPos, which runs on the window's own thread, edits the
// Window record under the window system's lock and marks areas for redraw. syncHost then compares
// the record with what the host was last told and sends the difference, with wantedState choosing
// the show state. Resizing the surface and calling the window procedure wait until the lock is let
// go. Positions are relative to the parent with y counted upwards, while the host counts y
// downwards from the top of the screen. The queries and hit tests read the same tree under the
// same lock.
host::ShowState wantedState(const Window& w) {
    // Tested before visibility, so a minimized window that is not visible still counts as
    // Minimized, not Hidden.
    if (w.style & WS_MINIMIZED)
        return host::ShowState::Minimized;
    if (!w.visible())
        return host::ShowState::Hidden;
    if (w.style & WS_MAXIMIZED)
        return host::ShowState::Maximized;
    return host::ShowState::Normal;
}

// Children are kept front to back, the first being topmost. With children A, B, C, placing C
// behind A removes C, finds A and inserts after it, giving A, C, B.
void reorder(Window& w, HWND behind) {
    if (!w.parent)
        return;
    auto& c = w.parent->children;
    c.erase(std::remove(c.begin(), c.end(), &w), c.end());
    if (behind == HWND_BOTTOM) {
        c.push_back(&w);
        return;
    }
    auto it = std::find_if(c.begin(), c.end(), [&](Window* s) { return s->hwnd == behind; });
    // A sibling that is not found, which includes the window itself since it was just removed,
    // puts the window on top.
    if (behind == HWND_TOP || it == c.end())
        c.insert(c.begin(), &w);
    else
        c.insert(it + 1, &w);
}

} // namespace

// Reads the window tree without taking the lock, so the caller must hold ws.lock. The synced
// fields hold what the host last received, and only values that differ from them are sent.
void syncHost(Window& w) {
    WindowSystem& ws = WindowSystem::get();
    host::Driver* d = ws.driver();
    if (!d || !w.isTopLevel())
        return;
    host::ShowState state = wantedState(w);
    int screenH = ws.desktop->cy;
    // Flips y to the host's direction: on a desktop 1080 high, a window at y 100 with height 200
    // gets 1080 - 300 = 780. Width and height are at least 1 here, even if the window is empty.
    int hx = w.x, hy = screenH - (w.y + w.cy), hw = std::max<LONG>(w.cx, 1),
        hh = std::max<LONG>(w.cy, 1);
    if (!w.host) {
        // The host window is made only when there is something to show; a window that stays hidden
        // never gets one here.
        if (state == host::ShowState::Hidden)
            return;
        host::WindowOptions options;
        options.kind = w.hostKind;
        options.title = gfx::cp850ToUtf8(w.text);
        options.x = hx;
        options.y = hy;
        options.width = hw;
        options.height = hh;
        // The owner may be a child window, which has no place among host windows, so its top-level
        // ancestor is used.
        if (Window* owner = ws.find(w.owner)) {
            Window* ownerTop = owner->isTopLevel() ? owner : topLevelOf(*owner);
            if (ownerTop)
                options.transientFor = ownerTop->host;
        }
        options.modal =
            w.hostKind == host::WindowKind::Dialog || w.hostKind == host::WindowKind::Borderless;
        w.host = d->createWindow(options);
        ws.hostWindows[w.host] = w.hwnd;
        if (!w.iconArgb.empty())
            d->setIcon(w.host, w.iconArgb.data(), 32, 32);
        // Creation already passed geometry and title, so they count as sent. The state is recorded
        // as Hidden so that the comparison below differs and shows the new window.
        w.synced.x = hx;
        w.synced.y = hy;
        w.synced.width = hw;
        w.synced.height = hh;
        w.synced.title = w.text;
        w.synced.state = host::ShowState::Hidden;
    }
    if (w.synced.x != hx || w.synced.y != hy || w.synced.width != hw || w.synced.height != hh) {
        d->setGeometry(w.host, hx, hy, hw, hh);
        w.synced.x = hx;
        w.synced.y = hy;
        w.synced.width = hw;
        w.synced.height = hh;
    }
    if (w.synced.title != w.text) {
        d->setTitle(w.host, gfx::cp850ToUtf8(w.text));
        w.synced.title = w.text;
    }
    if (w.synced.state != state) {
        d->setShowState(w.host, state);
        w.synced.state = state;
    }
    // Going from hidden to shown makes the whole window dirty, replacing any smaller area
    // collected before.
    bool shown = state != host::ShowState::Hidden;
    if (shown && !w.hostShown)
        w.dirty = windowRect(w);
    w.hostShown = shown;
}

// Takes x and y relative to topHwnd and returns the deepest visible window there. When no child
// contains the point the current window is the answer, so a point outside topHwnd itself can still
// return topHwnd. Disabled windows are not passed over.
HWND childAtPoint(HWND topHwnd, int x, int y) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(topHwnd);
    if (!w)
        return NULLHANDLE;
    for (;;) {
        Window* hit = nullptr;
        for (Window* c : w->children) {
            // Children are in front-to-back order, so the first hit is the one on top.
            if (c->visible() && gfx::Rect{c->x, c->y, c->x + c->cx, c->y + c->cy}.contains(x, y)) {
                hit = c;
                break;
            }
        }
        if (!hit)
            return w->hwnd;
        // The next level compares against positions relative to this child: point (15, 12) in a
        // child at (10, 10) becomes (5, 2).
        x -= hit->x;
        y -= hit->y;
        w = hit;
    }
}

} // namespace pm

using namespace pm;

// Applies only the parts of the request whose flags are set. The window procedure gets both
// entries of swp: the new position first, the old one second.
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
    WindowSystem& ws = WindowSystem::get();
    SWP swp[2] = {};
    bool activate = false;
    std::shared_ptr<gfx::Surface> resized;
    std::shared_ptr<std::mutex> resizedLock;
    LONG resizedCx = 0, resizedCy = 0;
    {
        std::unique_lock<std::mutex> lk(ws.lock);
        Window* w = ws.find(hwnd);
        if (!w || hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) {
            setLastError(PMERR_INVALID_HWND);
            return FALSE;
        }
        // The lock must go before the hand-over, because runOnWindowThread takes it again. That
        // call waits for the work, so capturing locals by reference holds, and result stays FALSE
        // if the window vanishes first.
        if (w->thread.get() != &currentThread()) {
            lk.unlock();
            BOOL result = FALSE;
            runOnWindowThread(
                hwnd, [&] { result = WinSetWindowPos(hwnd, hwndInsertBehind, x, y, cx, cy, fl); });
            return result;
        }
        SWP& old = swp[1];
        // Saved before any edit, since both the change tests and the message compare against it.
        old = SWP{0, w->cy, w->cx, w->y, w->x, NULLHANDLE, hwnd, 0, 0};
        bool wasVisible = w->visible();
        gfx::Rect oldInParent{w->x, w->y, w->x + w->cx, w->y + w->cy};

        // The size the desktop gave, which the host window keeps until told
        // otherwise.
        LONG hostCx = (fl & SWP_SIZE) ? cx : w->cx;
        LONG hostCy = (fl & SWP_SIZE) ? cy : w->cy;
        if (w->isTopLevel() && (fl & SWP_SIZE) && (cx > ws.largestCx || cy > ws.largestCy)) {
            // With y 0, cy 1200 and a limit of 1000, y becomes 200, so the top edge y + cy stays
            // at 1200. The shift needs the requested cy, which is overwritten only afterwards.
            LONG keptCy = std::min(cy, ws.largestCy);
            // A window stretched by the desktop keeps its top edge where the
            // desktop put it.
            if ((fl & SWP_FROMHOST) && (fl & SWP_MOVE))
                y += cy - keptCy;
            cx = std::min(cx, ws.largestCx);
            cy = keptCy;
        }
        if (fl & SWP_MOVE) {
            w->x = x;
            w->y = y;
        }
        if (fl & SWP_SIZE) {
            w->cx = cx;
            w->cy = cy;
        }
        if (fl & SWP_ZORDER)
            reorder(*w, hwndInsertBehind);
        // Minimized and maximized exclude each other, so setting one clears the other. The flags
        // are applied in sequence: a restore given with either of them wins, and hide wins over
        // show.
        if (fl & SWP_MINIMIZE)
            w->style = (w->style | WS_MINIMIZED) & ~WS_MAXIMIZED;
        if (fl & SWP_MAXIMIZE)
            w->style = (w->style | WS_MAXIMIZED) & ~WS_MINIMIZED;
        if (fl & SWP_RESTORE)
            w->style &= ~(WS_MINIMIZED | WS_MAXIMIZED);
        if (fl & SWP_SHOW)
            w->style |= WS_VISIBLE;
        if (fl & SWP_HIDE)
            w->style &= ~WS_VISIBLE;
        // A window restored from the taskbar becomes visible.
        if ((fl & SWP_FROMHOST) && (fl & (SWP_RESTORE | SWP_MAXIMIZE)))
            w->style |= WS_VISIBLE;
        activate = (fl & SWP_ACTIVATE) != 0;

        // Compares values, not flags: a request that repeats the current size or place counts as
        // no change.
        bool sizeChanged = old.cx != w->cx || old.cy != w->cy;
        bool moved = old.x != w->x || old.y != w->y;
        // Painting holds a surface's lock and then takes the window system's:
        // the surface is resized after the window system's lock is let go.
        if (w->isTopLevel() && sizeChanged) {
            // The shared pointers are copied so that surface and mutex stay alive once the window
            // system's lock is released.
            resized = w->surface;
            resizedLock = w->surfaceLock;
            resizedCx = std::max<LONG>(w->cx, 1);
            resizedCy = std::max<LONG>(w->cy, 1);
        }
        bool nowVisible = w->visible();
        // A top-level window's pixels go with it: moved, it shows them as
        // they are (a desktop placing a new window moves it at once).
        bool movedOver = moved && !w->isTopLevel();
        if (!(fl & SWP_NOREDRAW) && (wasVisible || nowVisible) &&
            (sizeChanged || movedOver || wasVisible != nowVisible || (fl & SWP_ZORDER))) {
            // The parent redraws the area the window used to cover. Top-level windows are left
            // out, as are children of the object window.
            if (w->parent && !w->isTopLevel() && w->parent->hwnd != HWND_OBJECT) {
                invalidate(*w->parent, oldInParent, true);
            }
            if (nowVisible)
                invalidate(*w, windowRect(*w), true);
        }
        if (w->isTopLevel() && !(fl & SWP_FROMHOST))
            syncHost(*w);
        else if (w->isTopLevel() && (fl & SWP_FROMHOST)) {
            // The host already has this geometry and state.
            w->synced.x = w->x;
            w->synced.y = ws.desktop->cy - (w->y + w->cy);
            // Records the size the host really has, not the limited one. If the host gave height
            // 1200 and 1000 was kept, syncHost sees the difference and sends the smaller size
            // back.
            w->synced.width = hostCx;
            w->synced.height = hostCy;
            // Tells the host the size was kept within the screens.
            syncHost(*w);
        }
        // SWP_FROMHOST is an internal mark and is removed before the window procedure sees the
        // flags.
        swp[0] = SWP{fl & ~SWP_FROMHOST, w->cy, w->cx, w->y, w->x, hwndInsertBehind, hwnd, 0, 0};
    }
    if (resized) {
        std::lock_guard<std::mutex> sg(*resizedLock);
        resized->resize(resizedCx, resizedCy);
    }
    // Called with no lock held, since callProc takes the window system's lock itself. The array
    // lives on this stack and is valid only during the call.
    callProc(hwnd, WM_WINDOWPOSCHANGED, MPFROMP(swp), nullptr);
    // Activation comes last, after the procedure has heard of the new position.
    if (activate)
        WinSetActiveWindow(HWND_DESKTOP, hwnd);
    return TRUE;
}

BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(hwnd);
    if (!w || !pswp)
        return FALSE;
    ULONG fl = 0;
    if (w->style & WS_MINIMIZED)
        fl |= SWP_MINIMIZE;
    if (w->style & WS_MAXIMIZED)
        fl |= SWP_MAXIMIZE;
    if (!w->visible())
        fl |= SWP_HIDE;
    *pswp = SWP{fl, w->cy, w->cx, w->y, w->x, NULLHANDLE, hwnd, 0, 0};
    return TRUE;
}

BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl) {
    WindowSystem& ws = WindowSystem::get();
    ws.driver();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(hwnd);
    if (!w || !prcl)
        return FALSE;
    *prcl = RECTL{0, 0, w->cx, w->cy};
    return TRUE;
}

// The zeros have no effect, because neither SWP_MOVE nor SWP_SIZE is given.
BOOL WinShowWindow(HWND hwnd, BOOL fShow) {
    return WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, fShow ? SWP_SHOW : SWP_HIDE);
}

// True only if the window and its ancestors up to the desktop are visible. A parent chain that
// ends without reaching the desktop gives FALSE.
BOOL WinIsWindowVisible(HWND hwnd) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    for (Window* w = ws.find(hwnd); w; w = w->parent) {
        if (w->hwnd == HWND_DESKTOP)
            return TRUE;
        if (!w->visible())
            return FALSE;
    }
    return FALSE;
}

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable) {
    bool changed;
    {
        WindowSystem& ws = WindowSystem::get();
        std::lock_guard<std::mutex> g(ws.lock);
        Window* w = ws.find(hwnd);
        if (!w || hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT)
            return FALSE;
        ULONG before = w->style;
        if (fEnable)
            w->style &= ~WS_DISABLED;
        else
            w->style |= WS_DISABLED;
        // Enabling an enabled window, or disabling a disabled one, still succeeds but causes no
        // redraw and no message.
        changed = before != w->style;
        if (changed)
            invalidate(*w, windowRect(*w), true);
    }
    // Sent after the lock is released, because WinSendMsg takes it to find the window.
    if (changed)
        WinSendMsg(hwnd, WM_ENABLE, MPFROMSHORT(fEnable ? TRUE : FALSE), nullptr);
    return TRUE;
}

// Looks at the window's own style only; a disabled parent does not count.
BOOL WinIsWindowEnabled(HWND hwnd) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// Sums the offsets of each window up to the desktop and shifts the points by the difference. From
// a window at (100, 50) to one at (30, 20), point (5, 5) becomes (75, 35). The points stay
// untouched if either window is not found.
BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    auto origin = [&](HWND h, int& ox, int& oy) -> bool {
        ox = oy = 0;
        Window* w = ws.find(h);
        if (!w)
            return false;
        for (; w && w->hwnd != HWND_DESKTOP; w = w->parent) {
            ox += w->x;
            oy += w->y;
        }
        return true;
    };
    int fx, fy, tx, ty;
    if (!prgptl || !origin(hwndFrom, fx, fy) || !origin(hwndTo, tx, ty))
        return FALSE;
    for (LONG i = 0; i < cwpt; ++i) {
        prgptl[i].x += fx - tx;
        prgptl[i].y += fy - ty;
    }
    return TRUE;
}

HWND WinWindowFromPoint(HWND hwnd, PPOINTL pptl, BOOL fChildren) {
    if (!pptl)
        return NULLHANDLE;
    if (hwnd == HWND_DESKTOP) {
        WindowSystem& ws = WindowSystem::get();
        HWND top = NULLHANDLE;
        int x = 0, y = 0;
        {
            std::lock_guard<std::mutex> g(ws.lock);
            for (Window* c : ws.desktop->children) {
                if (c->visible() &&
                    gfx::Rect{c->x, c->y, c->x + c->cx, c->y + c->cy}.contains(pptl->x, pptl->y)) {
                    top = c->hwnd;
                    x = pptl->x - c->x;
                    y = pptl->y - c->y;
                    break;
                }
            }
        }
        if (!top || !fChildren)
            return top;
        // childAtPoint takes the lock itself, so the search above ends its own locked block first.
        // x and y are already relative to the window found.
        return childAtPoint(top, x, y);
    }
    HWND hit = childAtPoint(hwnd, pptl->x, pptl->y);
    return fChildren ? hit : hwnd;
}
