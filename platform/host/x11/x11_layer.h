// The X11 layer of the desktop driver: the screens read ahead of SDL, the
// shared-memory presenter, the clipboard with INCR transfers, the hints
// SDL does not set, and errors that never end the program.
#pragma once

#include "host/sdl/desktop_layer.h"

#include <memory>

namespace host::x11 {

// Before SDL starts, when SDL will open X11: the screens and, where the
// server can read the program's shared memory, the presenter.
sdl::DesktopAhead readAhead();

// The layer for anchor's display when it is an X server; nullptr otherwise.
std::unique_ptr<sdl::DesktopLayer> layerFor(SDL_Window* anchor);

} // namespace host::x11
