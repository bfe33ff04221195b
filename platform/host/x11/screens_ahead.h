// The screens of an X display and its desktop scale, read over a short
// connection of the driver's own before SDL has opened the display: SDL's
// own start (input method, D-Bus, extensions) takes far longer, and the
// first window can be laid out meanwhile.
#pragma once

#include "host/sdl/desktop_scale.h"
#include "host/sdl/screens.h"

#include <SDL.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

struct _XDisplay;

namespace host::x11 {

// A connection to an X display, closed when dropped.
struct XConnectionCloser {
    void operator()(_XDisplay* display) const;
};
using XConnection = std::unique_ptr<_XDisplay, XConnectionCloser>;

// The screens of an X display as SDL numbers them: the primary output
// first, then the others in the server's order; without outputs in use, the
// whole root window. Empty rectangles (outputs switched off) do not count.
sdl::Screens x11Screens(const std::vector<SDL_Rect>& outputs, int primary, SDL_Rect root,
                        sdl::DesktopScale scale);

// The factor an X resource string gives ("Xft.dpi:\t144" is 1.5), as
// toolkits on X11 take it.
std::optional<double> scaleFromResources(std::string_view resources);

// When SDL will open X11 (no Wayland desktop, no other driver asked for),
// the screens read over a connection of the driver's own; nothing when SDL
// would choose another driver or the display does not answer. The
// connection is handed on in keep, when given, for the driver's other work
// before SDL is up.
std::optional<sdl::Screens> readScreensAhead(XConnection* keep = nullptr);

} // namespace host::x11
