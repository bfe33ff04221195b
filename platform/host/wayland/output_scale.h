// The scale a Wayland compositor asks of its clients' pictures.
#pragma once

struct wl_display;

namespace host::wayland {

// The largest scale of the compositor's outputs (a window is drawn once for
// all of them); 1 when it names none or is too old to take its outputs back. Reads on a queue of
// its own, so SDL's use of the connection is not disturbed.
double outputScale(wl_display* display);

} // namespace host::wayland
