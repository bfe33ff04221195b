// The desktop driver: real windows through SDL2. The window system calls in
// from its own threads, often holding its own lock, so every call only hands
// work to the driver thread; only the clipboard getters wait for an answer.
#include "host/driver.h"
#include "host/sdl/display.h"
#include "host/sdl/driver_thread.h"
#include "host/sdl_module.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace host {

namespace {

using sdl::Display;
using sdl::HostWindow;

// The public calls share two things: the map of windows under lock_ and the atomic sink. Work on
// the real windows goes into closures posted to the driver thread. These capture values or shared
// pointers rather than the driver itself, so the map and its lock stay out of that thread's work.
class SdlDriver final : public Driver {
public:
    explicit SdlDriver(sdl::X11Ahead ahead) : thread_(sink_, std::move(ahead)) {}

    bool started() const { return thread_.started(); }

    const char* name() const override { return "sdl"; }
    double scale() const override { return thread_.scale().factor(); }
    void setSink(EventSink* sink) override { sink_ = sink; }
    int screenWidth() const override { return thread_.screenWidth(); }
    int screenHeight() const override { return thread_.screenHeight(); }
    int largestWindowWidth() const override { return thread_.largestWindowWidth(); }
    int largestWindowHeight() const override { return thread_.largestWindowHeight(); }
    bool showsSharedSurfaces() const override { return thread_.sharedPresenter() != nullptr; }

    HostWindowId createWindow(const WindowOptions& unitOptions) override {
        WindowOptions options = unitOptions;
        sdl::DesktopScale s = thread_.scale();
        // Callers give units and the host window works in pixels, so position and size are
        // converted here. The scale is read once, which keeps all four values on the same factor.
        options.x = s.toPixels(options.x);
        options.y = s.toPixels(options.y);
        options.width = s.toPixels(options.width);
        options.height = s.toPixels(options.height);
        // Shared between the map entry and the posted closure: a picture can be stored before the
        // window is created, and the memory lasts until the last holder lets go.
        auto pixels = std::make_shared<sdl::WindowPixels>();
        std::shared_ptr<sdl::SharedTarget> target;
        // Without a shared presenter target stays null, which present() takes as the sign to copy
        // the pixels instead.
        if (thread_.sharedPresenter())
            target = std::make_shared<sdl::SharedTarget>();
        HostWindowId id;
        {
            std::lock_guard<std::mutex> g(lock_);
            // Counting up before use makes 1 the first id. The entry is in the map before the id
            // is returned, so a present() that comes ahead of the window's creation still finds
            // it.
            id = ++lastId_;
            pixels_[id] = {pixels, target};
        }
        thread_.post([id, options, pixels, target](Display& d) {
            d.createWindow(id, options, pixels, target);
        });
        return id;
    }

    void destroyWindow(HostWindowId w) override {
        std::shared_ptr<sdl::SharedTarget> target;
        {
            std::lock_guard<std::mutex> g(lock_);
            // The target is taken out before the entry is erased, so that it can be used once
            // lock_ is free again. From the erasure on, present() finds no such window and returns
            // early.
            if (auto it = pixels_.find(w); it != pixels_.end())
                target = it->second.target;
            pixels_.erase(w);
        }
        // What was sent to the window is done before it goes.
        if (target)
            thread_.sharedPresenter()->forget(*target);
        thread_.post([w](Display& d) { d.destroyWindow(w); });
    }

    void setTitle(HostWindowId w, const std::string& utf8) override {
        onWindow(w, [utf8](HostWindow& hw) { hw.setTitle(utf8); });
    }

    void setIcon(HostWindowId w, const std::uint32_t* argb, int width, int height) override {
        if (!argb || width <= 0 || height <= 0)
            return;
        // The closure runs after this call has returned, when the caller's array may be gone, so
        // it gets its own copy. The cast makes the product a size_t rather than an int; a 32 by 32
        // icon copies 1024 values.
        std::vector<std::uint32_t> copy(argb, argb + static_cast<std::size_t>(width) * height);
        onWindow(w, [copy = std::move(copy), width, height](HostWindow& hw) {
            hw.setIcon(copy, width, height);
        });
    }

    void setGeometry(HostWindowId w, int x, int y, int width, int height) override {
        sdl::DesktopScale s = thread_.scale();
        sdl::Geometry g{s.toPixels(x), s.toPixels(y), s.toPixels(width), s.toPixels(height)};
        onWindow(w, [g](HostWindow& hw) { hw.requestGeometry(g); });
    }

    void setShowState(HostWindowId w, ShowState s) override {
        onWindow(w, [s](HostWindow& hw) { hw.setShowState(s); });
    }

    void raise(HostWindowId w) override {
        onWindow(w, [](HostWindow& hw) { hw.raise(); });
    }

    void setCursor(HostWindowId w, Cursor c) override {
        thread_.post([w, c](Display& d) { d.setCursor(w, c); });
    }

    void setMouseCapture(bool on) override {
        thread_.post([on](Display& d) { d.setMouseCapture(on); });
    }

    void setTextInputArea(HostWindowId w, int x, int y, int width, int height) override {
        thread_.post([=](Display& d) { d.setTextInputArea(w, SDL_Rect{x, y, width, height}); });
    }

    void present(HostWindowId w, const gfx::Surface& surface,
                 const std::vector<gfx::Rect>& areasFromTop) override {
        Shown shown;
        {
            // The lock covers only the lookup. The copied shared pointers keep the memory alive if
            // destroyWindow() erases the entry meanwhile, and a long copy of pixels does not hold
            // up calls for other windows.
            std::lock_guard<std::mutex> g(lock_);
            auto it = pixels_.find(w);
            if (it == pixels_.end())
                return;
            shown = it->second;
        }
        // Shared memory comes first. When there is no target, or the presenter returns false, the
        // picture takes the copying path below.
        if (shown.target &&
            thread_.sharedPresenter()->present(*shown.target, surface, areasFromTop))
            return;
        // Nothing is posted here: the changed areas gather in the WindowPixels, so several
        // pictures in a row merge there instead of queueing up. The store must come before the
        // wake, or the thread could look too early.
        shown.pixels->store(surface, areasFromTop);
        thread_.wake();
    }

    void setClipboardText(const std::string& utf8) override {
        thread_.post([utf8](Display& d) { d.setClipboardText(utf8); });
    }

    std::optional<std::string> clipboardText() override {
        auto text = ask<std::optional<std::string>>(
            [](Display& d, auto answer) { d.readClipboardText(std::move(answer)); });
        // The answer is itself an optional, so ask() returns one inside another; both kinds of
        // nothing become one here.
        return text ? std::move(*text) : std::nullopt;
    }

    bool hasClipboardText() override {
        return ask<bool>([](Display& d, auto answer) { d.hasClipboardText(std::move(answer)); })
            .value_or(false);
    }

private:
    // The window is looked up when the closure runs, not when it is posted, so work for a window
    // that is gone by then is dropped. No pointer to a HostWindow leaves the driver thread this
    // way.
    template <class F> void onWindow(HostWindowId w, F f) {
        thread_.post([w, f = std::move(f)](Display& d) mutable {
            if (HostWindow* hw = d.window(w))
                f(*hw);
        });
    }

    // Has the driver thread start fn(display, answer) and waits until answer
    // is called, which may be in a later round (a transfer from another
    // program); nothing when the driver thread ended first.
    template <class R, class F> std::optional<R> ask(F fn) {
        // The promise is held through a shared pointer because a std::function must be copyable
        // and a promise is not. It also lets the answer outlive the closure that started the
        // request.
        auto promise = std::make_shared<std::promise<R>>();
        auto result = promise->get_future();
        thread_.post([promise, fn](Display& d) {
            // An answer may be given once only: a second set_value would throw.
            fn(d, std::function<void(R)>([promise](R r) { promise->set_value(std::move(r)); }));
        });
        try {
            return result.get();
        } catch (const std::future_error&) {
            return std::nullopt;
        }
    }

    // Declared before thread_, which receives it in the constructor, so it is built earlier and
    // destroyed later than the thread's object.
    std::atomic<EventSink*> sink_{nullptr};
    sdl::DriverThread thread_;
    std::mutex lock_;
    HostWindowId lastId_ = 0;
    // How each window is shown: from shared memory where it can be, by a
    // copy of the pixels otherwise.
    struct Shown {
        std::shared_ptr<sdl::WindowPixels> pixels;
        std::shared_ptr<sdl::SharedTarget> target;
    };
    // Guarded by lock_, as is lastId_.
    std::map<HostWindowId, Shown> pixels_;
};

} // namespace

} // namespace host

// The module's one entry point (see sdl_module.h).
extern "C" host::Driver* qvSdlCreateDriver(host::sdl::X11Ahead* ahead) {
    // Moves the contents out of *ahead, which must not be null. A driver that did not start is
    // destroyed on return and the caller gets null; otherwise the caller owns the driver.
    auto driver = std::make_unique<host::SdlDriver>(std::move(*ahead));
    if (!driver->started())
        return nullptr;
    return driver.release();
}
