// The screens of a display, as far as laying out the first window needs them.
#pragma once

#include "host/sdl/desktop_scale.h"

#include <SDL.h>

#include <optional>
#include <vector>

namespace host::sdl {

struct Screens {
    SDL_Rect first;   // the screen windows open on
    SDL_Point extent; // right and bottom edges of all screens together
    DesktopScale scale;
};

// Right and bottom edges of all the screens: no window needs to be larger.
SDL_Point extentOf(const std::vector<SDL_Rect>& screens);

// The screens as SDL's video numbers them, its first display first; the
// scale is left at 1. Nothing when SDL knows of no display.
std::optional<Screens> sdlScreens();

} // namespace host::sdl
