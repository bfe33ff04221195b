// What the X11 layer tells the desktop of a window beyond what SDL does,
// through the X window SDL made for it.
#pragma once

#include <SDL.h>

struct _XDisplay;

namespace host::x11 {

// The X display and window behind w; false on other desktops.
bool x11WindowOf(SDL_Window* w, _XDisplay*& display, unsigned long& window);

// Call before the window is first shown: the desktop reads these when it
// starts managing the window.
void markAsDialog(SDL_Window* w, bool modal);

// The state the desktop gives the window when it is next mapped from being
// withdrawn (never shown, or hidden): iconic, or normal. False on other
// desktops.
bool setInitialState(SDL_Window* w, bool iconic);

// Maps w behind SDL's back, which would wait for a map that an iconic
// window never gets.
void mapWindow(SDL_Window* w);

// The X window behind w, made by the server by the time this returns (other
// connections may draw into it); 0 on other desktops.
unsigned long madeWindow(SDL_Window* w);

} // namespace host::x11
