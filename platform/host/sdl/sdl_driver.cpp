// The desktop driver: real windows through SDL2, served to the program
// through the module's C table (driver_module.h). The window system calls in
// from its own threads, often holding its own lock, so every call only hands
// work to the driver thread; only the selection getters wait for an answer.
#include "host/driver_module.h"
#include "host/sdl/display.h"
#include "host/sdl/driver_thread.h"

#include <future>
#include <map>
#include <mutex>

namespace host::sdl {

namespace {

// The window system's side of the table, as the driver's own code calls it.
class ProgramEvents final : public EventSink {
public:
    // Copies the table, so the caller's struct may go after opening; the functions and the sink it
    // points to must stay usable as long as the driver.
    explicit ProgramEvents(const QvDriverEvents& e) : e_(e) {}

    // The C struct is filled by position, so the order here must match QvKeyEvent. It lives on the
    // stack: the receiver may use the pointer only during the call.
    void key(const KeyEvent& k) override {
        QvKeyEvent c{static_cast<int>(k.key),
                     static_cast<std::uint32_t>(k.ch),
                     k.down,
                     k.repeat,
                     k.shift,
                     k.ctrl,
                     k.alt,
                     k.scancode};
        e_.key(e_.sink, &c);
    }
    // Passed as pointer and length, so the receiver must go by the length.
    void text(const std::string& utf8) override { e_.text(e_.sink, utf8.data(), utf8.size()); }
    void composing(const std::string& utf8, std::size_t caret) override {
        e_.composing(e_.sink, utf8.data(), utf8.size(), caret);
    }
    void mouse(const MouseEvent& m) override {
        QvMouseEvent c{m.window,
                       static_cast<int>(m.action),
                       static_cast<int>(m.button),
                       m.x,
                       m.y,
                       m.clicks,
                       m.wheelY,
                       m.wheelX,
                       m.shift,
                       m.ctrl,
                       m.alt};
        e_.mouse(e_.sink, &c);
    }
    void moved(HostWindowId w, int x, int y, int width, int height) override {
        e_.moved(e_.sink, w, x, y, width, height);
    }
    void showStateChanged(HostWindowId w, ShowState s) override {
        e_.showStateChanged(e_.sink, w, static_cast<int>(s));
    }
    void closeRequested(HostWindowId w) override { e_.closeRequested(e_.sink, w); }
    void focusChanged(HostWindowId w, bool focused) override {
        e_.focusChanged(e_.sink, w, focused);
    }
    void exposed(HostWindowId w) override { e_.exposed(e_.sink, w); }

private:
    QvDriverEvents e_;
};

// The driver behind the C handle. Calls about windows are turned into closures for the driver
// thread, which finds the window by id and acts on it there. Pictures take another path: present
// hands them to the window's DirectTarget or WindowPixels on the caller's own thread. Both objects
// are shared with the display through createWindow.
class SdlDriver {
public:
    explicit SdlDriver(const QvDriverEvents& events) : events_(events), thread_(sink_) {}

    bool started() const { return thread_.started(); }

    double scale() const { return thread_.scale().factor(); }
    void screen(int* width, int* height, int* largestWidth, int* largestHeight) const {
        *width = thread_.screenWidth();
        *height = thread_.screenHeight();
        *largestWidth = thread_.largestWindowWidth();
        *largestHeight = thread_.largestWindowHeight();
    }
    // Tells whether a direct presenter exists at all; a single picture may still be refused by its
    // target and be copied instead.
    bool showsSharedSurfaces() const { return thread_.directPresenter() != nullptr; }

    // Makes the window's id and pixel stores at once and leaves the SDL window to the driver
    // thread. Position and size are converted from the program's units to pixels here, as in
    // setGeometry.
    HostWindowId createWindow(const WindowOptions& unitOptions) {
        WindowOptions options = unitOptions;
        DesktopScale s = thread_.scale();
        options.x = s.toPixels(options.x);
        options.y = s.toPixels(options.y);
        options.width = s.toPixels(options.width);
        options.height = s.toPixels(options.height);
        auto pixels = std::make_shared<WindowPixels>();
        std::shared_ptr<DirectTarget> target;
        if (DirectPresenter* presenter = thread_.directPresenter())
            target = presenter->newTarget();
        HostWindowId id;
        {
            // The entry is in the map before the caller learns the id, so a present made right
            // after finds its stores even if the SDL window does not exist yet.
            std::lock_guard<std::mutex> g(lock_);
            id = ++lastId_;
            pixels_[id] = {pixels, target};
        }
        thread_.post([id, options, pixels, target](Display& d) {
            d.createWindow(id, options, pixels, target);
        });
        return id;
    }

    // The map entry goes first, so a later present finds nothing and returns. The target is taken
    // out under the lock but told to forget outside it, and only then is the SDL window's
    // destruction posted.
    void destroyWindow(HostWindowId w) {
        std::shared_ptr<DirectTarget> target;
        {
            std::lock_guard<std::mutex> g(lock_);
            if (auto it = pixels_.find(w); it != pixels_.end())
                target = it->second.target;
            pixels_.erase(w);
        }
        // What was sent to the window is done before it goes.
        if (target)
            target->forget();
        thread_.post([w](Display& d) { d.destroyWindow(w); });
    }

    void setTitle(HostWindowId w, const std::string& utf8) {
        onWindow(w, [utf8](HostWindow& hw) { hw.setTitle(utf8); });
    }

    void setIcon(HostWindowId w, const std::uint32_t* argb, int width, int height) {
        if (!argb || width <= 0 || height <= 0)
            return;
        // The closure runs after this call has returned, so it needs its own copy of the caller's
        // array. The cast makes the product a size_t, which keeps large icons from overflowing
        // int.
        std::vector<std::uint32_t> copy(argb, argb + static_cast<std::size_t>(width) * height);
        onWindow(w, [copy = std::move(copy), width, height](HostWindow& hw) {
            hw.setIcon(copy, width, height);
        });
    }

    void setGeometry(HostWindowId w, int x, int y, int width, int height) {
        DesktopScale s = thread_.scale();
        Geometry g{s.toPixels(x), s.toPixels(y), s.toPixels(width), s.toPixels(height)};
        onWindow(w, [g](HostWindow& hw) { hw.requestGeometry(g); });
    }

    void setShowState(HostWindowId w, ShowState s) {
        onWindow(w, [s](HostWindow& hw) { hw.setShowState(s); });
    }

    void raise(HostWindowId w) {
        onWindow(w, [](HostWindow& hw) { hw.raise(); });
    }

    void setCursor(HostWindowId w, Cursor c) {
        thread_.post([w, c](Display& d) { d.setCursor(w, c); });
    }

    void setMouseCapture(bool on) {
        thread_.post([on](Display& d) { d.setMouseCapture(on); });
    }

    void setTextInputArea(HostWindowId w, int x, int y, int width, int height) {
        thread_.post([=](Display& d) { d.setTextInputArea(w, SDL_Rect{x, y, width, height}); });
    }

    // Runs on the caller's thread and tries the direct way first. The picture is stored as a copy
    // only when there is no target or the target returns false.
    void present(HostWindowId w, const QvPixels& picture, const std::vector<gfx::Rect>& areas) {
        Shown shown;
        {
            std::lock_guard<std::mutex> g(lock_);
            auto it = pixels_.find(w);
            if (it == pixels_.end())
                return;
            // Copying the two shared pointers keeps both stores alive if destroyWindow erases the
            // entry meanwhile, and lets the drawing go on without the lock.
            shown = it->second;
        }
        if (shown.target && shown.target->present(picture, areas))
            return;
        shown.pixels->store(picture, areas);
        // No closure is needed: the display was given the same WindowPixels when the window was
        // created, so the thread only has to wake.
        thread_.wake();
    }

    void setSelectionText(int which, std::string utf8) {
        // The closure is mutable so that the string can be moved on rather than copied again.
        thread_.post([which, utf8 = std::move(utf8)](Display& d) mutable {
            d.setSelectionText(which, std::move(utf8));
        });
    }

    std::optional<std::string> selectionText(int which) {
        auto text = ask<std::optional<std::string>>(
            [which](Display& d, auto answer) { d.readSelectionText(which, std::move(answer)); });
        // Two layers are flattened: the outer optional says whether an answer came, the inner one
        // whether the selection held text.
        return text ? std::move(*text) : std::nullopt;
    }

    bool hasSelectionText(int which) {
        return ask<bool>([which](Display& d, auto answer) {
                   d.hasSelectionText(which, std::move(answer));
               })
            .value_or(false);
    }

private:
    // The window is looked up when the closure runs, not when it is posted, so a request for a
    // window that has gone by then is dropped. f gets the window by reference and must not keep
    // it.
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
        // Shared because std::function needs a copyable callable and a promise can only be moved.
        // answer may be called once only: a second set_value throws.
        auto promise = std::make_shared<std::promise<R>>();
        auto result = promise->get_future();
        thread_.post([promise, fn](Display& d) {
            fn(d, std::function<void(R)>([promise](R r) { promise->set_value(std::move(r)); }));
        });
        try {
            return result.get();
        } catch (const std::future_error&) {
            return std::nullopt;
        }
    }

    // The order of these three members matters: the thread is given sink_, which points at
    // events_, so both must be built before it and destroyed after it.
    ProgramEvents events_;
    std::atomic<EventSink*> sink_{&events_};
    DriverThread thread_;
    // Guards lastId_ and pixels_, and is held just for the map and the counter, not while a target
    // is called or work is posted.
    std::mutex lock_;
    // Raised before use, so the first window is 1 and 0 is not handed out as a first id.
    HostWindowId lastId_ = 0;
    // How each window is shown: straight from the window system's surface
    // where it can be, by a copy of the pixels otherwise.
    struct Shown {
        std::shared_ptr<WindowPixels> pixels;
        std::shared_ptr<DirectTarget> target;
    };
    std::map<HostWindowId, Shown> pixels_;
};

// The handle is the SdlDriver's own address under an opaque type; only one that openDriver
// returned may be passed.
SdlDriver* self(QvDriver* d) {
    return reinterpret_cast<SdlDriver*>(d);
}

// A driver that did not start is deleted here by the unique_ptr. Otherwise ownership passes to the
// caller, who gives it back through close.
QvDriver* openDriver(const QvDriverEvents* events) {
    auto driver = std::make_unique<SdlDriver>(*events);
    if (!driver->started())
        return nullptr;
    return reinterpret_cast<QvDriver*>(driver.release());
}

// The kind is cast without a range check, so the C values must match WindowKind. A null title
// becomes an empty one.
WindowOptions optionsFrom(const QvWindowOptions& o) {
    WindowOptions options;
    options.kind = static_cast<WindowKind>(o.kind);
    options.title = o.title ? o.title : "";
    options.x = o.x;
    options.y = o.y;
    options.width = o.width;
    options.height = o.height;
    options.transientFor = o.transientFor;
    options.modal = o.modal != 0;
    return options;
}

// Lambdas without captures turn into plain C function pointers. Each entry casts the handle back,
// converts C types, such as an int to an enum or a bool, and forwards to the method.
const QvDriverFuncs kFuncs = {
    .open = openDriver,
    .close = [](QvDriver* d) { delete self(d); },
    .scale = [](QvDriver* d) { return self(d)->scale(); },
    .screen =
        [](QvDriver* d, int* width, int* height, int* largestWidth, int* largestHeight) {
            self(d)->screen(width, height, largestWidth, largestHeight);
        },
    .showsSharedSurfaces = [](QvDriver* d) { return self(d)->showsSharedSurfaces() ? 1 : 0; },
    .createWindow = [](QvDriver* d,
                       const QvWindowOptions* o) { return self(d)->createWindow(optionsFrom(*o)); },
    .destroyWindow = [](QvDriver* d, QvWindow w) { self(d)->destroyWindow(w); },
    .setTitle = [](QvDriver* d, QvWindow w,
                   const char* utf8) { self(d)->setTitle(w, utf8 ? utf8 : ""); },
    .setIcon = [](QvDriver* d, QvWindow w, const std::uint32_t* argb, int width,
                  int height) { self(d)->setIcon(w, argb, width, height); },
    .setGeometry = [](QvDriver* d, QvWindow w, int x, int y, int width,
                      int height) { self(d)->setGeometry(w, x, y, width, height); },
    .setShowState = [](QvDriver* d, QvWindow w,
                       int state) { self(d)->setShowState(w, static_cast<ShowState>(state)); },
    .raise = [](QvDriver* d, QvWindow w) { self(d)->raise(w); },
    .setCursor = [](QvDriver* d, QvWindow w,
                    int cursor) { self(d)->setCursor(w, static_cast<Cursor>(cursor)); },
    .setMouseCapture = [](QvDriver* d, int on) { self(d)->setMouseCapture(on != 0); },
    .setTextInputArea = [](QvDriver* d, QvWindow w, int x, int y, int width,
                           int height) { self(d)->setTextInputArea(w, x, y, width, height); },
    .present =
        [](QvDriver* d, QvWindow w, const QvPixels* picture, const QvRect* areas, size_t count) {
            // Position and size become edges: an area at 10, 20 that is 30 wide and 5 high gives
            // 10, 20, 40, 25.
            std::vector<gfx::Rect> rects;
            rects.reserve(count);
            // Top-left rectangles: yBottom holds the upper edge.
            for (size_t i = 0; i < count; ++i)
                rects.push_back(gfx::Rect{areas[i].x, areas[i].y, areas[i].x + areas[i].width,
                                          areas[i].y + areas[i].height});
            self(d)->present(w, *picture, rects);
        },
    .setSelectionText =
        [](QvDriver* d, int which, const char* utf8, size_t length) {
            self(d)->setSelectionText(which, std::string(utf8, length));
        },
    .selectionText =
        [](QvDriver* d, int which, QvTakeText take, void* into) {
            std::optional<std::string> text = self(d)->selectionText(which);
            if (!text)
                return 0;
            // The text belongs to this call, so take must copy what it wants to keep. An empty
            // text is still handed over and returns 1; 0 means there was none.
            take(into, text->data(), text->size());
            return 1;
        },
    .hasSelectionText = [](QvDriver* d,
                           int which) { return self(d)->hasSelectionText(which) ? 1 : 0; },
};

} // namespace

} // namespace host::sdl

// The module's one entry point (see driver_module.h).
extern "C" __attribute__((visibility("default"))) const QvDriverFuncs*
qvDriverModule(unsigned version) {
    // Only the exact version gets the table, since a caller built for another one could read its
    // entries wrongly.
    return version == QV_DRIVER_VERSION ? &host::sdl::kFuncs : nullptr;
}
