#include "host/wayland/wayland_layer.h"

#include "host/wayland/output_scale.h"

#include <SDL_syswm.h>

#include <algorithm>

namespace host::wayland {

namespace {

class WaylandLayer final : public sdl::DesktopLayer {
public:
    explicit WaylandLayer(wl_display* display) : display_(display) {}

    // SDL gives positions and sizes in units here; only pictures have the
    // compositor's pixels.
    sdl::DesktopScale scale(SDL_Window*) override {
        return sdl::DesktopScale(std::clamp(outputScale(display_), 1.0, 4.0), false);
    }

    // A compositor that scales windows gets pictures at its own density,
    // which SDL's software renderer cannot give; its accelerated one can.
    void prepareWindows(sdl::DesktopScale scale) override {
        if (scale.factor() > 1)
            SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    }

    // A surface is mapped with its first picture, and a compositor may keep a
    // minimise asked before that for nothing: asked with the picture, it
    // comes before the compositor can draw the frame.
    sdl::MinimizedStart showMinimized(SDL_Window*) override {
        return sdl::MinimizedStart::MinimizeAfterFirstFrame;
    }

private:
    wl_display* display_;
};

} // namespace

std::unique_ptr<sdl::DesktopLayer> layerFor(SDL_Window* anchor) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!anchor || !SDL_GetWindowWMInfo(anchor, &info) || info.subsystem != SDL_SYSWM_WAYLAND)
        return nullptr;
    return std::make_unique<WaylandLayer>(info.info.wl.display);
}

} // namespace host::wayland
