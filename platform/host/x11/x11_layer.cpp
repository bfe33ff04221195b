#include "host/x11/x11_layer.h"

#include "host/x11/clipboard.h"
#include "host/x11/errors.h"
#include "host/x11/hints.h"
#include "host/x11/screens_ahead.h"
#include "host/x11/shared_presenter.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <set>

namespace host::x11 {

namespace {

class X11Layer final : public sdl::DesktopLayer {
public:
    explicit X11Layer(::Display* display) : display_(display) {
        // SDL's own handler, put in at its start, passes errors on to Xlib's
        // fatal one.
        keepXErrorsNonFatal();
    }

    sdl::DesktopScale scale(SDL_Window*) override {
        const char* resources = XResourceManagerString(display_);
        if (!resources)
            return sdl::DesktopScale();
        return sdl::DesktopScale(scaleFromResources(resources).value_or(1.0));
    }

    int connection(SDL_Window*) override { return ConnectionNumber(display_); }

    // Unless a renderer is asked for by name.
    bool drawsIntoFrameBuffer() const override { return !std::getenv("SDL_RENDER_DRIVER"); }

    void windowMade(SDL_Window* w, const WindowOptions& options) override {
        if (options.kind == WindowKind::Dialog || options.kind == WindowKind::Borderless)
            markAsDialog(w, options.modal);
    }

    // The window manager reads the state from the hints when it starts to
    // manage the window: it never maps it, and lists it as iconic.
    sdl::MinimizedStart showMinimized(SDL_Window* w) override {
        if (!setInitialState(w, true))
            return sdl::MinimizedStart::ShowThenMinimize;
        mapWindow(w);
        iconicAtMap_.insert(w);
        return sdl::MinimizedStart::Done;
    }

    // The hint would hold for every later map from hidden.
    void showingNormally(SDL_Window* w) override {
        if (iconicAtMap_.erase(w))
            setInitialState(w, false);
    }

    // The clipboard and PRIMARY, both over the clipboard's own connection.
    sdl::Selection* selection(int which) override {
        X11Clipboard* c = clipboard();
        return c ? c->selection(which) : nullptr;
    }
    sdl::SelectionConnection* selectionConnection() override { return clipboard(); }

private:
    // Opened with the first window's display, on the driver thread.
    X11Clipboard* clipboard() {
        if (!clipboardOpened_) {
            clipboardOpened_ = true;
            clipboard_ = X11Clipboard::open();
        }
        return clipboard_.get();
    }

    ::Display* display_;
    std::set<SDL_Window*> iconicAtMap_;
    bool clipboardOpened_ = false;
    std::unique_ptr<X11Clipboard> clipboard_;
};

} // namespace

sdl::DesktopAhead readAhead() {
    sdl::DesktopAhead ahead;
    XConnection connection;
    ahead.screens = readScreensAhead(&connection);
    if (connection && !std::getenv("SDL_RENDER_DRIVER"))
        ahead.presenter = SharedPresenter::open(std::move(connection));
    return ahead;
}

std::unique_ptr<sdl::DesktopLayer> layerFor(SDL_Window* anchor) {
    ::Display* display = nullptr;
    unsigned long window = 0;
    if (!x11WindowOf(anchor, display, window))
        return nullptr;
    return std::make_unique<X11Layer>(display);
}

} // namespace host::x11
