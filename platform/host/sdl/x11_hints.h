// What the driver needs of an X11 desktop beyond SDL: telling it that a
// window is a dialog, and a modal one, and the connection to wait on.
#pragma once

#include <SDL.h>

namespace host::sdl {

// Call before the window is first shown: the desktop reads these when it
// starts managing the window.
void markAsDialog(SDL_Window* w, bool modal);

// The file descriptor of the connection to the X server a window is on, to
// wait for its events; -1 on other desktops.
int displayConnection(SDL_Window* w);

} // namespace host::sdl
