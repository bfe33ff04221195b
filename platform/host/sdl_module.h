// The desktop driver lives in a module of its own, loaded only when a program
// shows real windows: SDL and the libraries it brings (audio, Wayland,
// codecs) then load on the driver's own thread while the program starts,
// and a program without windows never loads them. Tests link the driver's
// code into themselves instead.
#pragma once

#include "host/driver.h"

namespace host::sdl {
struct X11Ahead;
}

// Starts the driver on a display, taking over what was read of it ahead of
// loading the module; nullptr when SDL cannot open one.
extern "C" host::Driver* qvSdlCreateDriver(host::sdl::X11Ahead* ahead);
