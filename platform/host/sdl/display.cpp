/*
 * Keeps the host windows by id, passes pointer, capture and text input requests to SDL, and paces
 * the drawing. Requests mostly change a window's state; finishRound then applies geometry, reports
 * overdue states, draws if a frame is due and works out how long the thread may sleep. Reports go
 * to the event sink, which is looked up anew each time and may be missing, in which case the
 * report is dropped.
 */
#include "host/sdl/display.h"

#include "host/sdl/driver_log.h"
#include "host/sdl/driver_thread.h"

#include <algorithm>

namespace host::sdl {

// Holds a reference to the atomic, not its value, so a sink set later is seen. The lambda captures
// this, one more reason the object can't be copied.
Display::Display(const std::atomic<EventSink*>& sink, SDL_Point largest, DesktopScale scale,
                 DesktopLayer& layer)
    : sink_(sink), largest_(largest), scale_(scale), layer_(layer),
      selections_(layer.selectionConnection()), commitOrder_([this](const std::string& utf8) {
          if (EventSink* s = this->sink())
              s->text(utf8);
      }) {}

void Display::createWindow(HostWindowId id, const WindowOptions& options,
                           std::shared_ptr<WindowPixels> pixels,
                           std::shared_ptr<DirectTarget> target) {
    // An unknown or already destroyed owner leaves this null, and the window is made without one.
    SDL_Window* owner = nullptr;
    if (HostWindow* o = window(options.transientFor))
        owner = o->sdlWindow();
    // The extent goes in twice, in SDL's coordinates and in device pixels: at factor 1.5 a width
    // of 1920 units gives 2880 pixels, while in pixel coordinates both are the same.
    auto w = std::make_unique<HostWindow>(
        id, options, std::move(pixels), owner, largest_,
        SDL_Point{scale_.devicePixels(largest_.x), scale_.devicePixels(largest_.y)}, layer_);
    bool presentAgain = false;
    if (!w->valid()) {
        // The target is told even of a failure, by a null window.
        if (target)
            target->attach(nullptr, presentAgain);
        SDL_LogError(SDL_LOG_CATEGORY_VIDEO, "cannot create a window: %s", SDL_GetError());
        return;
    }
    if (target)
        w->setSharedShown(target->attach(w->sdlWindow(), presentAgain));
    // Stored before exposed is sent, so the id is known when the new picture comes.
    windows_[id] = std::move(w);
    if (presentAgain)
        if (EventSink* s = sink())
            s->exposed(id);
}

void Display::destroyWindow(HostWindowId id) {
    windows_.erase(id);
}

HostWindow* Display::window(HostWindowId id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.get();
}

HostWindow* Display::bySdlId(Uint32 sdlId) {
    for (auto& [id, w] : windows_)
        if (w->sdlId() == sdlId)
            return w.get();
    return nullptr;
}

void Display::setCursor(HostWindowId id, Cursor c) {
    HostWindow* w = window(id);
    if (!w)
        return;
    // Remembered even while the pointer is elsewhere; the enter event shows it later.
    w->setCursor(c);
    // SDL has one pointer for all windows: show it only over its own window.
    if (SDL_GetMouseFocus() == w->sdlWindow())
        cursors_.show(c);
}

void Display::setMouseCapture(bool on) {
    SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

void Display::setTextInputArea(HostWindowId id, SDL_Rect area) {
    HostWindow* w = window(id);
    // SDL keeps a single text input area, so only the focused window may set it.
    if (!w || SDL_GetKeyboardFocus() != w->sdlWindow())
        return;
    SDL_Rect pixels{scale_.toPixels(area.x), scale_.toPixels(area.y), scale_.toPixels(area.w),
                    scale_.toPixels(area.h)};
    SDL_SetTextInputRect(&pixels);
}

void Display::reportState(HostWindow& w) {
    if (auto s = w.observeState(Clock::now()))
        if (EventSink* sink = this->sink())
            sink->showStateChanged(w.id(), *s);
}

void Display::reportGeometry(HostWindow& w) {
    // Rounded down to units: 100 pixels at factor 1.5 become 66.
    if (auto g = w.observeGeometry())
        if (EventSink* sink = this->sink())
            sink->moved(w.id(), scale_.toUnits(g->x), scale_.toUnits(g->y),
                        scale_.toUnits(g->width), scale_.toUnits(g->height));
}

void Display::drawFrames() {
    for (auto& [id, w] : windows_)
        if (w->wantsFrame()) {
            w->renderFrame();
            // Whatever drawing loads is loaded now.
            stopDriversBeforeLibrariesAtExit();
            if (w->wantsWholePicture())
                if (EventSink* sink = this->sink())
                    sink->exposed(w->id());
        }
}

int Display::waitTime(Clock::time_point now) const {
    std::optional<Clock::time_point> wake;
    auto earliest = [&](Clock::time_point t) { wake = wake ? std::min(*wake, t) : t; };
    for (const auto& [id, w] : windows_) {
        if (w->wantsFrame())
            earliest(lastFrame_ + kFrameInterval);
        if (auto until = w->pendingUntil())
            earliest(*until);
    }
    if (!wake)
        return -1;
    if (*wake <= now)
        return 0;
    // Rounded up: 0.3 ms cut to 0 would make the thread spin until the time came.
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(*wake - now).count();
    return static_cast<int>(ms);
}

int Display::finishRound() {
    for (auto& [id, w] : windows_)
        w->applyGeometry();
    auto now = Clock::now();
    // A state request the desktop never carried out: tell what it shows.
    for (auto& [id, w] : windows_)
        if (auto until = w->pendingUntil(); until && *until <= now)
            reportState(*w);
    if (now - lastFrame_ >= kFrameInterval) {
        bool any = std::any_of(windows_.begin(), windows_.end(),
                               [](const auto& e) { return e.second->wantsFrame(); });
        if (any) {
            drawFrames();
            // Moved on only when something was drawn, so the first picture after a pause is shown
            // at once.
            lastFrame_ = now;
        }
    }
    // The clock is read again because drawing took time. Below, -1 means no limit and loses to any
    // real wait: -1 and 5 give 5, 10 and -1 give 10.
    int wait = waitTime(Clock::now());
    // Last: nothing else reads the clipboard's connection before the wait.
    for (int other : {selections_ ? selections_->service() : -1, flushLog()})
        if (wait < 0 || (other >= 0 && other < wait))
            wait = other;
    return wait;
}

} // namespace host::sdl
