/*
 * Reads the bounds of SDL's displays and derives the screen that windows open on and the extent of
 * them all.
 */
#include "host/sdl/screens.h"

#include <algorithm>

namespace host::sdl {

SDL_Point extentOf(const std::vector<SDL_Rect>& screens) {
    SDL_Point extent{0, 0};
    for (const SDL_Rect& r : screens) {
        extent.x = std::max(extent.x, r.x + r.w);
        extent.y = std::max(extent.y, r.y + r.h);
    }
    return extent;
}

std::optional<Screens> sdlScreens() {
    std::vector<SDL_Rect> all(static_cast<std::size_t>(std::max(SDL_GetNumVideoDisplays(), 0)));
    if (all.empty() || SDL_GetDisplayBounds(0, &all[0]) != 0)
        return std::nullopt;
    // A display that cannot be read takes the first one's bounds, which leaves the extent as it
    // was.
    for (std::size_t i = 1; i < all.size(); ++i)
        if (SDL_GetDisplayBounds(static_cast<int>(i), &all[i]) != 0)
            all[i] = all[0];
    return Screens{all[0], extentOf(all), DesktopScale()};
}

} // namespace host::sdl
