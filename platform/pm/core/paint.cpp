// Invalidation and painting. Windows paint into the backing surface of their
// top-level window, parents before children and lower siblings before upper
// ones, so each area ends up showing the window in front. What was painted is
// handed to the display once the thread has nothing left to paint.
#include "core/core_internal.h"
#include "core/paint_scope.h"
#include "core/window_system.h"

#include <algorithm>

namespace pm {

namespace {

// State of one paint from WinBeginPaint to WinEndPaint. The member order matters: destruction runs
// upwards, so the painter goes first, then the surface lock, then the window that keeps both the
// lock and the surface alive.
struct PaintContext {
    std::shared_ptr<Window> top;
    std::unique_lock<std::mutex> surfaceGuard;
    std::unique_ptr<gfx::Painter> painter;
    gfx::Rect areaInTop;
};

// Guards only the handle table below, not the contexts in it.
std::mutex paintLock;
HandleTable<PaintContext> paints{0x3};

// A scratch target for windows that are not on screen.
gfx::Surface& scratchSurface() {
    // One per thread, so painting into it needs no lock.
    thread_local gfx::Surface s(1, 1);
    return s;
}

// A window counts as shown only if it and each ancestor below the desktop are visible and not
// destroyed; a chain that never reaches the desktop is hidden.
bool shownOnScreen(const Window& w) {
    for (const Window* p = &w; p; p = p->parent) {
        if (p->hwnd == HWND_DESKTOP)
            return true;
        if (!p->visible() || p->destroyed)
            return false;
    }
    return false;
}

void markPending(Window& w) {
    auto& t = *w.thread;
    {
        // Taken while the caller holds the tree lock, so no code may take the tree lock while
        // holding a thread's lock.
        std::lock_guard<std::mutex> g(t.m);
        t.paintPending = true;
    }
    t.cv.notify_all();
}

void invalidateOne(Window& w, const gfx::Rect& r) {
    gfx::Rect clipped = r.intersect(windowRect(w));
    if (clipped.empty())
        return;
    // One rectangle stands for all damage: 0..10 and 90..100 on both axes become 0..100, which
    // includes the untouched middle.
    w.invalid = w.invalid.empty() ? clipped : w.invalid.unite(clipped);
    markPending(w);
}

void invalidateTree(Window& w, const gfx::Rect& r) {
    invalidateOne(w, r);
    for (Window* c : w.children) {
        if (!c->visible())
            continue;
        // Moves the area into the child's coordinates: for a child at x = 20, parent columns
        // 10..50 become -10..30 before clipping.
        gfx::Rect inChild = r.offset(-c->x, -c->y).intersect(windowRect(*c));
        if (!inChild.empty())
            invalidateTree(*c, inChild);
    }
}

// Depth-first in painting order: parent, then children from back to front.
Window* findInvalid(Window& w, ThreadState* t) {
    if (!w.visible())
        return nullptr;
    // A window of another thread is passed over, but its children are still searched, since they
    // may belong to t.
    if (w.thread.get() == t && !w.invalid.empty())
        return &w;
    for (auto it = w.children.rbegin(); it != w.children.rend(); ++it)
        if (Window* found = findInvalid(**it, t))
            return found;
    return nullptr;
}

} // namespace

// The part of w that no ancestor clips away, in w's own coordinates. dx and dy sum the offsets on
// the way up: with w at x = 5 in a parent at x = 10, the grandparent's rectangle is shifted by
// -15.
gfx::Rect visibleRect(Window& w) {
    gfx::Rect r = windowRect(w);
    int dx = 0, dy = 0;
    for (Window* p = &w; p->parent && p->parent->hwnd != HWND_DESKTOP; p = p->parent) {
        dx += p->x;
        dy += p->y;
        Window* parent = p->parent;
        if (parent->hwnd == HWND_OBJECT)
            break;
        r = r.intersect(windowRect(*parent).offset(-dx, -dy));
    }
    return r;
}

// The caller holds the tree lock, as this walks parents and siblings and changes their invalid
// areas.
void invalidate(Window& w, const gfx::Rect& r, bool includeChildren) {
    if (!shownOnScreen(w))
        return;
    if (includeChildren)
        invalidateTree(w, r);
    else
        invalidateOne(w, r);
    // Siblings in front that overlap are painted over and must repaint too.
    if (w.parent && w.parent->hwnd != HWND_DESKTOP) {
        // Top-level windows skip this step because each paints into its own surface and cannot
        // overdraw another.
        gfx::Rect inParent = r.intersect(windowRect(w)).offset(w.x, w.y);
        for (Window* s : w.parent->children) {
            // Children are listed front to back, so the siblings after w lie behind it and are not
            // overdrawn.
            if (s == &w)
                break;
            if (!s->visible())
                continue;
            gfx::Rect inSibling = inParent.offset(-s->x, -s->y).intersect(windowRect(*s));
            if (!inSibling.empty())
                invalidateTree(*s, inSibling);
        }
    }
}

// Paint messages are made up on demand, not queued. The invalid area is left alone here, so the
// same window is returned again until WinBeginPaint or WinValidateRect clears it.
bool nextPaintMessage(ThreadState& self, QMSG& q) {
    {
        std::lock_guard<std::mutex> g(self.m);
        if (!self.paintPending)
            return false;
    }
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    for (auto it = ws.desktop->children.rbegin(); it != ws.desktop->children.rend(); ++it) {
        if (Window* w = findInvalid(**it, &self)) {
            q = QMSG{w->hwnd, WM_PAINT, nullptr, nullptr, 0, {0, 0}, 0};
            return true;
        }
    }
    // Nothing visible is invalid: forget what hidden windows collected.
    std::lock_guard<std::mutex> g2(self.m);
    // Cleared with the tree lock still held, so an invalidation made under that lock cannot fall
    // between the search and this reset and be lost.
    self.paintPending = false;
    return false;
}

// Collects the areas under the tree lock and presents them after releasing it, so a slow copy does
// not hold up the window tree. Each job shares ownership of the surface and its lock, which
// therefore outlive a window destroyed in between.
void flushPresents(ThreadState& self) {
    WindowSystem& ws = WindowSystem::get();
    host::Driver* driver = ws.driver();
    if (!driver)
        return;
    struct Job {
        host::HostWindowId host;
        std::shared_ptr<gfx::Surface> surface;
        std::shared_ptr<std::mutex> surfaceLock;
        gfx::Rect area;
    };
    std::vector<Job> jobs;
    {
        std::lock_guard<std::mutex> g(ws.lock);
        for (Window* w : ws.desktop->children) {
            if (w->thread.get() != &self || w->dirty.empty())
                continue;
            if (w->host && w->hostShown) {
                // Window coordinates grow upwards, the driver's area downwards: with height 100, a
                // dirty band of 10..30 becomes 70..90.
                int h = w->surface->height();
                gfx::Rect fromTop{w->dirty.xLeft, h - w->dirty.yTop, w->dirty.xRight,
                                  h - w->dirty.yBottom};
                jobs.push_back({w->host, w->surface, w->surfaceLock, fromTop});
            }
            w->dirty = {};
        }
    }
    for (auto& j : jobs) {
        // Waits for a paint in progress on this surface, so the calling thread must not have one
        // open itself.
        std::lock_guard<std::mutex> g(*j.surfaceLock);
        driver->present(j.host, *j.surface, {j.area});
    }
}

// The pointer is borrowed from the context and dies in WinEndPaint; an unknown handle gives null.
gfx::Painter* painterFor(HPS hps) {
    std::lock_guard<std::mutex> g(paintLock);
    auto ctx = paints.find(hps);
    return ctx ? ctx->painter.get() : nullptr;
}

} // namespace pm

using namespace pm;

BOOL WinInvalidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(hwnd);
    if (!w || hwnd == HWND_OBJECT) {
        setLastError(PMERR_INVALID_HWND);
        return FALSE;
    }
    if (hwnd == HWND_DESKTOP) {
        // For the desktop the rectangle is ignored and each visible top-level window is
        // invalidated whole.
        for (Window* c : w->children)
            if (c->visible())
                invalidate(*c, windowRect(*c), true);
        return TRUE;
    }
    gfx::Rect r =
        prcl ? gfx::Rect{prcl->xLeft, prcl->yBottom, prcl->xRight, prcl->yTop} : windowRect(*w);
    // Without clipping of children, a parent's repaint covers them: they follow.
    bool children = fIncludeChildren || !(w->style & WS_CLIPCHILDREN);
    invalidate(*w, r, children);
    return TRUE;
}

BOOL WinValidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(hwnd);
    if (!w)
        return FALSE;
    // All or nothing: the invalid area is cleared only if the rectangle covers it fully.
    // Validating 0..50 of an invalid 0..100 leaves 0..100.
    auto validate = [&](Window& v) {
        if (!prcl || (prcl->xLeft <= v.invalid.xLeft && prcl->yBottom <= v.invalid.yBottom &&
                      prcl->xRight >= v.invalid.xRight && prcl->yTop >= v.invalid.yTop))
            v.invalid = {};
    };
    validate(*w);
    if (fIncludeChildren)
        for (Window* c : w->children)
            validate(*c);
    return TRUE;
}

// Works only for windows of the calling thread. The loop ends because WinDispatchMsg validates the
// window after each WM_PAINT, even if its procedure painted nothing.
BOOL WinUpdateWindow(HWND hwnd) {
    // Paints now whatever of the window and its children is invalid.
    for (;;) {
        HWND target = NULLHANDLE;
        {
            WindowSystem& ws = WindowSystem::get();
            // Released before the dispatch below, because callProc and the paint functions take
            // this lock themselves.
            std::lock_guard<std::mutex> g(ws.lock);
            Window* w = ws.find(hwnd);
            if (!w)
                return FALSE;
            if (w->thread.get() != &currentThread())
                return FALSE;
            if (Window* inv = findInvalid(*w, &currentThread()))
                target = inv->hwnd;
        }
        if (!target)
            break;
        QMSG q{target, WM_PAINT, nullptr, nullptr, 0, {0, 0}, 0};
        WinDispatchMsg(currentThread().hab, &q);
    }
    flushPresents(currentThread());
    return TRUE;
}

HPS WinBeginPaint(HWND hwnd, HPS, PRECTL prclPaint) {
    WindowSystem& ws = WindowSystem::get();
    auto ctx = std::make_shared<PaintContext>();
    gfx::Rect clip;
    int ox = 0, oy = 0;
    {
        std::lock_guard<std::mutex> g(ws.lock);
        Window* w = ws.find(hwnd);
        if (!w || hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) {
            setLastError(PMERR_INVALID_HWND);
            return NULLHANDLE;
        }
        Window* top = topLevelOf(*w, &ox, &oy);
        // Must be read before the invalid area is reset on the next line; a window with nothing
        // invalid gets an empty clip.
        clip = w->invalid.empty() ? gfx::Rect{} : w->invalid.intersect(visibleRect(*w));
        w->invalid = {};
        if (top && top->surface) {
            ctx->top = ws.findShared(top->hwnd);
            ctx->areaInTop = clip.offset(ox, oy);
        }
    }
    if (ctx->top) {
        // Taken after the tree lock is released, since a paint that holds the surface may still
        // need the tree lock. It stays held until WinEndPaint, which must run on the same thread,
        // and before that thread begins another paint in the same top-level window.
        ctx->surfaceGuard = std::unique_lock<std::mutex>(*ctx->top->surfaceLock);
        ctx->painter = std::make_unique<gfx::Painter>(*ctx->top->surface, ox, oy, clip);
    } else {
        // With no surface to draw on, the caller still gets a working painter, whose empty clip
        // lets nothing through.
        ctx->painter = std::make_unique<gfx::Painter>(scratchSurface(), 0, 0, gfx::Rect{});
    }
    if (prclPaint)
        *prclPaint = RECTL{clip.xLeft, clip.yBottom, clip.xRight, clip.yTop};
    std::lock_guard<std::mutex> g(paintLock);
    return paints.add(ctx);
}

BOOL WinEndPaint(HPS hps) {
    std::shared_ptr<PaintContext> ctx;
    {
        std::lock_guard<std::mutex> g(paintLock);
        ctx = paints.find(hps);
        if (!ctx)
            return FALSE;
        paints.remove(hps);
    }
    // The painter goes while its surface is still locked, and the surface is unlocked before the
    // tree lock is taken below.
    ctx->painter.reset();
    if (ctx->surfaceGuard.owns_lock())
        ctx->surfaceGuard.unlock();
    if (ctx->top && !ctx->areaInTop.empty()) {
        WindowSystem& ws = WindowSystem::get();
        std::lock_guard<std::mutex> g(ws.lock);
        Window& top = *ctx->top;
        // Only recorded here, in the top-level window's coordinates; flushPresents later hands the
        // combined area to the display.
        top.dirty = top.dirty.empty() ? ctx->areaInTop : top.dirty.unite(ctx->areaInTop);
    }
    return TRUE;
}

namespace pm {

PaintScope::PaintScope(HWND hwnd) : hwnd_(hwnd) {
    RECTL r{};
    hps_ = WinBeginPaint(hwnd, NULLHANDLE, &r);
    // The area to repaint as WinBeginPaint reported it; it stays all zero if that call failed.
    update_ = {r.xLeft, r.yBottom, r.xRight, r.yTop};
}

PaintScope::~PaintScope() {
    WinEndPaint(hps_);
}

gfx::Painter* PaintScope::painter() const {
    return painterFor(hps_);
}

// The full window rectangle, queried anew on each call, unlike the update area fixed at
// construction.
gfx::Rect PaintScope::window() const {
    RECTL r{};
    WinQueryWindowRect(hwnd_, &r);
    return {r.xLeft, r.yBottom, r.xRight, r.yTop};
}

} // namespace pm
