// Where windows go on a set of screens: pure arithmetic, kept apart from SDL
// so that the screens can be read before SDL is loaded.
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

Screens x11Screens(const std::vector<SDL_Rect>& outputs, int primary, SDL_Rect root,
                   DesktopScale scale) {
    std::vector<SDL_Rect> inUse;
    auto usable = [](const SDL_Rect& r) { return r.w > 0 && r.h > 0; };
    if (primary >= 0 && primary < static_cast<int>(outputs.size()) && usable(outputs[primary]))
        inUse.push_back(outputs[primary]);
    for (int i = 0; i < static_cast<int>(outputs.size()); ++i)
        if (i != primary && usable(outputs[i]))
            inUse.push_back(outputs[i]);
    if (inUse.empty())
        inUse.push_back(root);
    return Screens{inUse.front(), extentOf(inUse), scale};
}

} // namespace host::sdl
