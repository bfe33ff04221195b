// The desktop driver, reached through its module's C table (driver_module.h).
// The module is loaded only when a program shows real windows: SDL and the
// libraries it brings (audio, Wayland, codecs) then load on a thread of the
// window system's start while the program starts, and a program without
// windows never loads them.
#include "base/path_search.h"
#include "host/driver.h"
#include "host/driver_module.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

// Defined when the driver's code is linked in (its tests), missing otherwise.
extern "C" const QvDriverFuncs* qvDriverModule(unsigned version) __attribute__((weak));

namespace host {

namespace {

// SDL would otherwise fall back to other video back ends (such as the
// console's framebuffer) when no desktop is there.
bool desktopAvailable() {
    // Only presence is tested, so a variable set to an empty string counts too. SDL_VIDEODRIVER
    // alone is enough: whoever names a back end gets it even with no desktop announced.
    return std::getenv("SDL_VIDEODRIVER") || std::getenv("DISPLAY") ||
           std::getenv("WAYLAND_DISPLAY");
}

// In a folder beside the program, in the build tree as installed.
std::string modulePath() {
    // An empty result stands for an unknown program folder; loadModule then skips loading and says
    // so.
    const std::string& own = base::ownFolder();
    return own.empty() ? own : base::inFolder(own, "drivers/quorvex-sdl.so");
}

// The module's table: linked in, or loaded from beside the program.
const QvDriverFuncs* loadModule() {
    // The symbol is weak, so its address is null when nothing defines it; this tests the address
    // and calls nothing. A linked-in table is used as it comes, without dlopen.
    if (qvDriverModule)
        return qvDriverModule(QV_DRIVER_VERSION);
    std::string path = modulePath();
    // RTLD_NOW resolves every function while loading, so an incomplete library fails here, with a
    // message, and not at some later call. RTLD_LOCAL keeps the module's symbols from serving
    // libraries loaded afterwards.
    void* module = path.empty() ? nullptr : ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        // Said once, at start, before the error output is the window's.
        const char* why = path.empty() ? "the program's folder is unknown" : ::dlerror();
        // With an empty path dlopen never ran and dlerror would have nothing to tell, hence the
        // separate text.
        std::fprintf(stderr, "cannot load the display driver: %s\n", why);
        return nullptr;
    }
    // Never unloaded: its thread and exit handlers stay to the end.
    auto entry =
        reinterpret_cast<const QvDriverFuncs* (*)(unsigned)>(::dlsym(module, "qvDriverModule"));
    // A module without the entry point and one that answers null to this version end the same way:
    // null, and the message below.
    const QvDriverFuncs* funcs = entry ? entry(QV_DRIVER_VERSION) : nullptr;
    if (!funcs)
        std::fprintf(stderr, "cannot load the display driver: %s is of another version\n",
                     path.c_str());
    return funcs;
}

// Joins the C++ Driver interface to the C table. Calls go out through f_ with the handle d_;
// events come back through the functions in events_, which find this object again by the pointer
// stored in events_.sink.
class ModuleDriver final : public Driver {
public:
    // All callbacks are filled in before open receives them, so an event that arrives while it
    // still runs finds its function. Until setSink is called, to() yields null and events are
    // dropped.
    explicit ModuleDriver(const QvDriverFuncs& f) : f_(f) {
        events_.sink = this;
        // Lambdas without captures turn into plain C function pointers, so the object has to come
        // in through s. The enum casts need the same numbering on both sides of the table.
        events_.key = [](void* s, const QvKeyEvent* e) {
            if (EventSink* sink = to(s))
                sink->key(KeyEvent{static_cast<Key>(e->key), e->ch, e->down != 0, e->repeat != 0,
                                   e->shift != 0, e->ctrl != 0, e->alt != 0, e->scancode});
        };
        // The text comes with a length and is copied into a string, so the sink never holds the
        // module's memory.
        events_.text = [](void* s, const char* utf8, size_t n) {
            if (EventSink* sink = to(s))
                sink->text(std::string(utf8, n));
        };
        events_.composing = [](void* s, const char* utf8, size_t n, size_t caret) {
            if (EventSink* sink = to(s))
                sink->composing(std::string(utf8, n), caret);
        };
        // The fields are given by position: a reordering of MouseEvent must be followed here. The
        // vertical wheel comes before the horizontal one.
        events_.mouse = [](void* s, const QvMouseEvent* e) {
            if (EventSink* sink = to(s))
                sink->mouse(MouseEvent{e->window, static_cast<MouseAction>(e->action),
                                       static_cast<MouseButton>(e->button), e->x, e->y, e->clicks,
                                       e->wheelY, e->wheelX, e->shift != 0, e->ctrl != 0,
                                       e->alt != 0});
        };
        events_.moved = [](void* s, QvWindow w, int x, int y, int width, int height) {
            if (EventSink* sink = to(s))
                sink->moved(w, x, y, width, height);
        };
        events_.showStateChanged = [](void* s, QvWindow w, int state) {
            if (EventSink* sink = to(s))
                sink->showStateChanged(w, static_cast<ShowState>(state));
        };
        events_.closeRequested = [](void* s, QvWindow w) {
            if (EventSink* sink = to(s))
                sink->closeRequested(w);
        };
        events_.focusChanged = [](void* s, QvWindow w, int focused) {
            if (EventSink* sink = to(s))
                sink->focusChanged(w, focused != 0);
        };
        events_.exposed = [](void* s, QvWindow w) {
            if (EventSink* sink = to(s))
                sink->exposed(w);
        };
        d_ = f_.open(&events_);
        // Read once: the size getters answer from these members and don't follow later changes of
        // the desktop.
        if (d_)
            f_.screen(d_, &width_, &height_, &largestWidth_, &largestHeight_);
    }
    // A failed open left nothing to close. The members outlive this body, so callbacks that run
    // during close still find events_ and sink_.
    ~ModuleDriver() override {
        if (d_)
            f_.close(d_);
    }
    // The module was given the address of events_, and events_.sink holds this object's own, so
    // neither may move.
    ModuleDriver(const ModuleDriver&) = delete;
    ModuleDriver& operator=(const ModuleDriver&) = delete;

    // To be asked before anything else: the forwarding methods pass d_ on unchecked.
    bool opened() const { return d_ != nullptr; }

    const char* name() const override { return "sdl"; }
    // Each callback loads the pointer anew, so a change counts from the next event on; null stops
    // delivery.
    void setSink(EventSink* sink) override { sink_ = sink; }
    double scale() const override { return f_.scale(d_); }
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    int largestWindowWidth() const override { return largestWidth_; }
    int largestWindowHeight() const override { return largestHeight_; }
    bool showsSharedSurfaces() const override { return f_.showsSharedSurfaces(d_) != 0; }

    HostWindowId createWindow(const WindowOptions& o) override {
        // Borrows the title's characters from o and lives on the stack, so it is good only for the
        // length of the call.
        QvWindowOptions c{static_cast<int>(o.kind), o.title.c_str(), o.x, o.y, o.width, o.height,
                          o.transientFor,           o.modal ? 1 : 0};
        return f_.createWindow(d_, &c);
    }
    void destroyWindow(HostWindowId w) override { f_.destroyWindow(d_, w); }
    void setTitle(HostWindowId w, const std::string& utf8) override {
        f_.setTitle(d_, w, utf8.c_str());
    }
    void setIcon(HostWindowId w, const std::uint32_t* argb, int width, int height) override {
        f_.setIcon(d_, w, argb, width, height);
    }
    void setGeometry(HostWindowId w, int x, int y, int width, int height) override {
        f_.setGeometry(d_, w, x, y, width, height);
    }
    void setShowState(HostWindowId w, ShowState s) override {
        f_.setShowState(d_, w, static_cast<int>(s));
    }
    void raise(HostWindowId w) override { f_.raise(d_, w); }
    void setCursor(HostWindowId w, Cursor c) override { f_.setCursor(d_, w, static_cast<int>(c)); }
    void setMouseCapture(bool on) override { f_.setMouseCapture(d_, on ? 1 : 0); }
    void setTextInputArea(HostWindowId w, int x, int y, int width, int height) override {
        f_.setTextInputArea(d_, w, x, y, width, height);
    }

    void present(HostWindowId w, const gfx::Surface& surface,
                 const std::vector<gfx::Rect>& areasFromTop) override {
        // Describes the surface's own pixels without copying them.
        QvPixels picture{surface.pixels(), surface.pixelWidth(), surface.pixelHeight(),
                         surface.stride(), surface.sharedMemoryId()};
        std::vector<QvRect> areas;
        areas.reserve(areasFromTop.size());
        for (const gfx::Rect& area : areasFromTop) {
            // In top-left rectangles yBottom holds the upper edge.
            gfx::Rect a = surface.pixelArea(area);
            // From edges to origin and size: left 10, upper edge 20, width 30 and height 5 become
            // {10, 20, 30, 5}.
            areas.push_back(QvRect{a.xLeft, a.yBottom, a.width(), a.height()});
        }
        f_.present(d_, w, &picture, areas.data(), areas.size());
    }

    void setClipboardText(const std::string& utf8) override {
        f_.setSelectionText(d_, QV_CLIPBOARD, utf8.data(), utf8.size());
    }
    std::optional<std::string> clipboardText() override { return selectionText(QV_CLIPBOARD); }
    bool hasClipboardText() override { return f_.hasSelectionText(d_, QV_CLIPBOARD) != 0; }
    void setPrimaryText(const std::string& utf8) override {
        f_.setSelectionText(d_, QV_PRIMARY, utf8.data(), utf8.size());
    }
    std::optional<std::string> primaryText() override { return selectionText(QV_PRIMARY); }

private:
    // The module hands the text to the callback, which fills the local optional, so it must do so
    // before the call returns. If it never calls back the result is nullopt; an empty text gives
    // an empty string instead.
    std::optional<std::string> selectionText(int which) {
        std::optional<std::string> text;
        f_.selectionText(
            d_, which,
            [](void* into, const char* utf8, size_t n) {
                static_cast<std::optional<std::string>*>(into)->emplace(utf8, n);
            },
            &text);
        return text;
    }

    // The void pointer was made from a ModuleDriver*, and has to be cast back to exactly that
    // type.
    static EventSink* to(void* self) { return static_cast<ModuleDriver*>(self)->sink_.load(); }

    // A reference is enough, as the module that holds the table stays loaded.
    const QvDriverFuncs& f_;
    QvDriverEvents events_{};
    QvDriver* d_ = nullptr;
    std::atomic<EventSink*> sink_{nullptr};
    int width_ = 0, height_ = 0, largestWidth_ = 0, largestHeight_ = 0;
};

} // namespace

// Returns nullptr on every failure. The desktop is checked first, so that without one the module
// isn't even loaded.
std::unique_ptr<Driver> createSdlDriver() {
    if (!desktopAvailable()) {
        std::fprintf(stderr, "cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set\n");
        return nullptr;
    }
    const QvDriverFuncs* funcs = loadModule();
    if (!funcs)
        return nullptr;
    auto driver = std::make_unique<ModuleDriver>(*funcs);
    // Dropping the unopened driver is harmless to the module: its destructor skips close when d_
    // is null.
    if (!driver->opened())
        return nullptr;
    return driver;
}

} // namespace host
