/*
 * Builds the one shared WindowSystem object, starts its display driver on the first request and
 * turns window handles into live Window objects. The desktop and the object root exist from
 * construction with fixed handles and are not in the handle table, so lookups test for them first.
 * Starting the driver takes the tree lock to store the screen's figures, so the call that starts
 * it must be made without that lock.
 */
#include "core/window_system.h"
#include "core/core_internal.h"
#include "core/start_up.h"
#include "gfx/gfx.h"

namespace pm {

bool Window::isTopLevel() const {
    return parent != nullptr && parent->hwnd == HWND_DESKTOP;
}

WindowSystem::WindowSystem() {
    desktop = std::make_shared<Window>();
    desktop->hwnd = HWND_DESKTOP;
    desktop->style = WS_VISIBLE;
    objectRoot = std::make_shared<Window>();
    objectRoot->hwnd = HWND_OBJECT;
}

WindowSystem& WindowSystem::get() {
    // Never destroyed: worker threads may still be inside the window system
    // while the process exits.
    static WindowSystem* ws = new WindowSystem();
    return *ws;
}

// A failed connection uses up the once flag too: with no display, later calls return nullptr
// without trying again.
host::Driver* WindowSystem::driver() {
    std::call_once(driverOnce_, [this] {
        driver_ = connectDisplayAndFonts();
        if (driver_) {
            sink_ = makeEventSink();
            driver_->setSink(sink_.get());
            {
                std::lock_guard<std::mutex> g(lock);
                desktop->cx = driver_->screenWidth();
                desktop->cy = driver_->screenHeight();
                largestCx = driver_->largestWindowWidth();
                largestCy = driver_->largestWindowHeight();
                scale = driver_->scale();
                if (driver_->showsSharedSurfaces())
                    surfaceMemory = gfx::Surface::Memory::Shared;
            }
            startRemoteControl();
        }
    });
    return driver_.get();
}

Window* WindowSystem::find(HWND hwnd) const {
    if (hwnd == HWND_DESKTOP)
        return desktop.get();
    if (hwnd == HWND_OBJECT)
        return objectRoot.get();
    auto w = windows.find(hwnd);
    if (!w || w->destroyed)
        return nullptr;
    return w.get();
}

// Hands out shared ownership, for callers that need the Window to outlive its removal from the
// table.
std::shared_ptr<Window> WindowSystem::findShared(HWND hwnd) const {
    if (hwnd == HWND_DESKTOP)
        return desktop;
    if (hwnd == HWND_OBJECT)
        return objectRoot;
    auto w = windows.find(hwnd);
    if (!w || w->destroyed)
        return nullptr;
    return w;
}

int screenHeight() {
    WindowSystem& ws = WindowSystem::get();
    ws.driver();
    std::lock_guard<std::mutex> g(ws.lock);
    return ws.desktop->cy;
}

} // namespace pm
