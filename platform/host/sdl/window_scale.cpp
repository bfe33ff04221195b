// The scale of the desktop a window of SDL's is on.
#include "host/sdl/desktop_scale.h"
#include "host/sdl/wayland_scale.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace host::sdl {

DesktopScale desktopScaleOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version before filling info, so it has to be set first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info))
        return DesktopScale();
    // Held between 1.0 and 4.0: a reported 0.5 becomes 1.0, and 6.0 becomes 4.0.
    if (info.subsystem == SDL_SYSWM_WAYLAND)
        return DesktopScale(std::clamp(waylandOutputScale(info.info.wl.display), 1.0, 4.0), false);
    if (info.subsystem != SDL_SYSWM_X11)
        return DesktopScale();
    const char* resources = XResourceManagerString(info.info.x11.display);
    if (!resources)
        return DesktopScale();
    // Resources that yield no scale count as 1.0.
    return DesktopScale(scaleFromResources(resources).value_or(1.0));
}

} // namespace host::sdl
