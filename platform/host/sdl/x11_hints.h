// What SDL cannot tell an X11 desktop itself: that a window is a dialog, and
// a modal one. On other desktops these do nothing.
#pragma once

#include <SDL.h>

namespace host::sdl {

// Call before the window is first shown: the desktop reads these when it
// starts managing the window.
void markAsDialog(SDL_Window* w, bool modal);

} // namespace host::sdl
