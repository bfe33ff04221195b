// What the driver needs of an X11 desktop beyond SDL: telling it that a
// window is a dialog, and a modal one, the connection to wait on, and the
// window for drawing into it over another connection.
#pragma once

#include <SDL.h>

namespace host::sdl {

// Call before the window is first shown: the desktop reads these when it
// starts managing the window.
void markAsDialog(SDL_Window* w, bool modal);

// The file descriptor of the connection to the X server a window is on, to
// wait for its events; -1 on other desktops.
int displayConnection(SDL_Window* w);

// The X window behind w, made by the server by the time this returns (other
// connections may draw into it); 0 on other desktops.
unsigned long madeX11Window(SDL_Window* w);

} // namespace host::sdl
