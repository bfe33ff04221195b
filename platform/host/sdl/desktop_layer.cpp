// The one place that knows the layers: each recognises its own window
// system, and the first that does serves the driver from then on.
#include "host/sdl/desktop_layer.h"

#include "host/wayland/wayland_layer.h"
#include "host/x11/x11_layer.h"

namespace host::sdl {

DesktopAhead readDesktopAhead() {
    // Only X11 answers this early: Wayland's scale comes with SDL's own
    // connection.
    return x11::readAhead();
}

std::unique_ptr<DesktopLayer> chooseDesktopLayer(SDL_Window* anchor) {
    if (auto layer = x11::layerFor(anchor))
        return layer;
    if (auto layer = wayland::layerFor(anchor))
        return layer;
    return std::make_unique<DesktopLayer>();
}

} // namespace host::sdl
