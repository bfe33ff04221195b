// The screens of a display, as far as laying out the first window needs them.
#pragma once

#include "host/sdl/desktop_scale.h"

#include <SDL.h>

#include <memory>
#include <optional>
#include <vector>

struct _XDisplay;

namespace host::sdl {

// A connection to an X display, closed when dropped.
struct XConnectionCloser {
    void operator()(_XDisplay* display) const;
};
using XConnection = std::unique_ptr<_XDisplay, XConnectionCloser>;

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

// The screens of an X display as SDL numbers them: the primary output
// first, then the others in the server's order; without outputs in use, the
// whole root window. Empty rectangles (outputs switched off) do not count.
Screens x11Screens(const std::vector<SDL_Rect>& outputs, int primary, SDL_Rect root,
                   DesktopScale scale);

// When SDL will open X11 (no Wayland desktop, no other driver asked for),
// the screens read over a short connection of the driver's own: SDL's own
// start (input method, D-Bus, extensions) takes far longer, and the first
// window can be laid out meanwhile. Nothing when SDL would choose another
// driver or the display does not answer. The connection is handed on in
// keep, when given, for the driver's other work before SDL is up.
std::optional<Screens> readX11ScreensAhead(XConnection* keep = nullptr);

} // namespace host::sdl
