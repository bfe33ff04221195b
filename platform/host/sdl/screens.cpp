/*
 * Reads the displays' bounds from SDL, giving nothing when display 0 cannot be read.
 */
#include "host/sdl/screens.h"

#include <algorithm>

namespace host::sdl {

std::optional<Screens> sdlScreens() {
    std::vector<SDL_Rect> all(static_cast<std::size_t>(std::max(SDL_GetNumVideoDisplays(), 0)));
    if (all.empty() || SDL_GetDisplayBounds(0, &all[0]) != 0)
        return std::nullopt;
    // An unreadable display repeats display 0, which leaves the extent unchanged.
    for (std::size_t i = 1; i < all.size(); ++i)
        if (SDL_GetDisplayBounds(static_cast<int>(i), &all[i]) != 0)
            all[i] = all[0];
    return Screens{all[0], extentOf(all), DesktopScale()};
}

} // namespace host::sdl
