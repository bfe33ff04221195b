// The desktop driver lives in a module of its own, loaded only when a program
// shows real windows: SDL and the libraries it brings (audio, Wayland,
// codecs) then load on the driver's own thread while the program starts,
// and a program without windows never loads them. Tests link the driver's
// code into themselves instead.
#pragma once

#include "host/driver.h"

// Starts the driver on a display; nullptr when SDL cannot open one.
extern "C" host::Driver* qvSdlCreateDriver();
