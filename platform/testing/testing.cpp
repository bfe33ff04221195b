/*
 * Turns calls made by a test into host events and hands them to the window system's event sink.
 * Mouse and wheel calls first map window coordinates to the host window under ws.lock, then
 * release it before the sink runs. Snapshots take shared pointers to the pixels under ws.lock and
 * read them under each surface's own mutex. Delivery and dispatch are separate steps: pump and
 * pumpUntil run the message queue of the thread that calls them.
 */
#include "testing.h"

#include "core/window_system.h"

#include <thread>

namespace pm::testing {

namespace {

// driver() is called for its effect alone, before testSink() is read. Callers drop the event when
// the sink is null.
host::EventSink* sink() {
    WindowSystem& ws = WindowSystem::get();
    ws.driver();
    return ws.testSink();
}

void sendKey(host::Key key, Mods mods, char32_t ch, bool down) {
    host::KeyEvent e;
    e.key = key;
    e.ch = ch;
    e.down = down;
    e.shift = mods.shift;
    e.ctrl = mods.ctrl;
    e.alt = mods.alt;
    if (auto* s = sink())
        s->key(e);
}

} // namespace

void keyDown(host::Key key, Mods mods, char32_t ch) {
    sendKey(key, mods, ch, true);
}
void keyUp(host::Key key, Mods mods, char32_t ch) {
    sendKey(key, mods, ch, false);
}
void tap(host::Key key, Mods mods, char32_t ch) {
    keyDown(key, mods, ch);
    keyUp(key, mods, ch);
}

// Sends text without key events; the remote control's key command calls keyDown first to give
// both.
void typeText(const std::string& utf8) {
    if (auto* s = sink())
        s->text(utf8);
}

void compose(const std::string& utf8, std::size_t caret) {
    if (auto* s = sink())
        s->composing(utf8, caret);
}

// Where (x, y) of hwnd lies in its host window; false when not on screen.
static bool hostPoint(HWND hwnd, int x, int y, host::MouseEvent& e) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(hwnd);
    if (!w)
        return false;
    int ox = 0, oy = 0;
    // A top-level window keeps the offset 0, 0; for a child, topLevelOf fills in its offset.
    Window* top = w->isTopLevel() ? w : topLevelOf(*w, &ox, &oy);
    if (!top || !top->host)
        return false;
    e.window = top->host;
    e.x = ox + x;
    // Flips from a bottom-left to a top-left origin: with cy 100, oy 20 and y 5 the row is 100 - 1
    // - 25 = 74.
    e.y = top->cy - 1 - (oy + y);
    return true;
}

void mouse(HWND hwnd, int x, int y, host::MouseAction action, host::MouseButton button,
           int clicks) {
    host::MouseEvent e;
    if (!hostPoint(hwnd, x, y, e))
        return;
    e.action = action;
    e.button = button;
    e.clicks = clicks;
    // hostPoint has released ws.lock by now, so a sink that takes it does not deadlock.
    if (auto* s = sink())
        s->mouse(e);
}

// The host window that shows topLevel; 0 if none.
static host::HostWindowId hostOf(HWND topLevel) {
    WindowSystem& ws = WindowSystem::get();
    std::lock_guard<std::mutex> g(ws.lock);
    Window* w = ws.find(topLevel);
    return w && w->isTopLevel() ? w->host : 0;
}

// Coordinates pass through unflipped. An unknown or child window gives id 0, and nothing is sent.
void desktopGeometry(HWND topLevel, int x, int yTop, int width, int height) {
    host::HostWindowId id = hostOf(topLevel);
    if (auto* s = sink(); s && id)
        s->moved(id, x, yTop, width, height);
}

void desktopClose(HWND topLevel) {
    host::HostWindowId id = hostOf(topLevel);
    if (auto* s = sink(); s && id)
        s->closeRequested(id);
}

void click(HWND hwnd, int x, int y) {
    mouse(hwnd, x, y, host::MouseAction::Down);
    mouse(hwnd, x, y, host::MouseAction::Up);
}

void doubleClick(HWND hwnd, int x, int y) {
    click(hwnd, x, y);
    mouse(hwnd, x, y, host::MouseAction::Down, host::MouseButton::Left, 2);
    mouse(hwnd, x, y, host::MouseAction::Up, host::MouseButton::Left, 2);
}

// Six events in all, with click counts 1, 1, 2, 2, 3, 3.
void tripleClick(HWND hwnd, int x, int y) {
    doubleClick(hwnd, x, y);
    mouse(hwnd, x, y, host::MouseAction::Down, host::MouseButton::Left, 3);
    mouse(hwnd, x, y, host::MouseAction::Up, host::MouseButton::Left, 3);
}

// Each point is mapped anew, relative to where hwnd lies at that call. From (0, 0) to (5, 8) the
// moves go to (2, 4) and (5, 8).
void drag(HWND hwnd, int x0, int y0, int x1, int y1) {
    mouse(hwnd, x0, y0, host::MouseAction::Down);
    mouse(hwnd, (x0 + x1) / 2, (y0 + y1) / 2, host::MouseAction::Move);
    mouse(hwnd, x1, y1, host::MouseAction::Move);
    mouse(hwnd, x1, y1, host::MouseAction::Up);
}

void wheel(HWND hwnd, int x, int y, int notchesUp, Mods mods) {
    host::MouseEvent e;
    if (!hostPoint(hwnd, x, y, e))
        return;
    e.action = host::MouseAction::Wheel;
    e.wheelY = notchesUp;
    e.shift = mods.shift;
    e.ctrl = mods.ctrl;
    e.alt = mods.alt;
    if (auto* s = sink())
        s->mouse(e);
}

void pump() {
    ThreadState& self = currentThread();
    QMSG q;
    while (WinPeekMsg(self.hab, &q, NULLHANDLE, 0, 0, PM_REMOVE)) {
        if (q.msg == WM_QUIT) {
            // Quit is put back for the caller's own loop; without the break this loop would keep
            // fetching it.
            WinPostQueueMsg(self.hmq, WM_QUIT, q.mp1, q.mp2);
            break;
        }
        WinDispatchMsg(self.hab, &q);
    }
}

bool pumpUntil(const std::function<bool()>& pred, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pump();
        // Tested after pumping and before the deadline, so even a timeout of 0 gives one full
        // round.
        if (pred())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool snapshot(HWND topLevel, const std::string& pngPath) {
    WindowSystem& ws = WindowSystem::get();
    std::shared_ptr<gfx::Surface> surface;
    std::shared_ptr<std::mutex> lock;
    {
        std::lock_guard<std::mutex> g(ws.lock);
        Window* w = ws.find(topLevel);
        if (!w || !w->surface)
            return false;
        // The shared pointers keep the surface and its mutex alive if the window goes away once
        // ws.lock is released.
        surface = w->surface;
        lock = w->surfaceLock;
    }
    std::lock_guard<std::mutex> g(*lock);
    return surface->writePng(pngPath);
}

bool screenSnapshot(const std::string& pngPath) {
    WindowSystem& ws = WindowSystem::get();
    ws.driver();
    struct Item {
        std::shared_ptr<gfx::Surface> surface;
        std::shared_ptr<std::mutex> lock;
        int x, yTop;
    };
    std::vector<Item> items;
    int sw, sh;
    {
        std::lock_guard<std::mutex> g(ws.lock);
        sw = ws.desktop->cx;
        sh = ws.desktop->cy;
        // Walks backwards so that the first child is drawn last and ends up on top.
        for (auto it = ws.desktop->children.rbegin(); it != ws.desktop->children.rend(); ++it) {
            Window* w = *it;
            if (!w->visible() || (w->style & WS_MINIMIZED) || !w->surface)
                continue;
            // Converts the lower-left origin to a top row: sh 600, y 100 and cy 200 give 300.
            items.push_back({w->surface, w->surfaceLock, w->x, sh - (w->y + w->cy)});
        }
    }
    gfx::Surface screen(std::max(sw, 1), std::max(sh, 1));
    {
        gfx::Painter p(screen, 0, 0, gfx::Rect{0, 0, sw, sh});
        p.fillRect(gfx::Rect{0, 0, sw, sh}, 0x3A6EA5);
    }
    // Surfaces are locked one at a time, so windows may repaint between blits.
    for (auto& i : items) {
        std::lock_guard<std::mutex> g(*i.lock);
        screen.blit(*i.surface, 0, 0, i.surface->width(), i.surface->height(), i.x, i.yTop);
    }
    return screen.writePng(pngPath);
}

} // namespace pm::testing

namespace pm::testing {

size_t pendingSends(HWND hwnd) {
    WindowSystem& ws = WindowSystem::get();
    std::shared_ptr<ThreadState> owner;
    {
        std::lock_guard<std::mutex> g(ws.lock);
        Window* w = ws.find(hwnd);
        if (!w)
            return 0;
        // Holding the owner by shared pointer lets its mutex be taken after ws.lock is released.
        // The count can be out of date on return, and 0 also means no such window.
        owner = w->thread;
    }
    std::lock_guard<std::mutex> g(owner->m);
    return owner->inbox.size() + owner->tasks.size();
}

} // namespace pm::testing
