// The Wayland layer of the desktop driver: the compositor's output scale,
// which SDL does not tell, and the renderer that can draw at it.
#pragma once

#include "host/sdl/desktop_layer.h"

#include <memory>

namespace host::wayland {

// The layer for anchor's display when it is a Wayland compositor; nullptr
// otherwise.
std::unique_ptr<sdl::DesktopLayer> layerFor(SDL_Window* anchor);

} // namespace host::wayland
