#include "host/sdl/sdl_video.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace host::sdl {

namespace {

// SDL falls back to drivers that show nothing when no desktop answers;
// unless one was asked for by name, that counts as no display.
bool showsWindows(const char* driver) {
    if (std::getenv("SDL_VIDEODRIVER"))
        return true;
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// The displays asked for, as the environment names them.
std::string displayNames() {
    std::string names;
    for (const char* var : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(var);
        if (!value || !*value)
            continue;
        names += (names.empty() ? "" : ", ") + std::string(var) + "=" + value;
    }
    return names.empty() ? "neither DISPLAY nor WAYLAND_DISPLAY is set" : names;
}

} // namespace

SdlVideo::SdlVideo() {
    // Ctrl+C and termination signals stay with the program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Closing a window is the window system's decision, never a quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Long compositions of an input method arrive whole, not cut at 32 bytes.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    // Text and boxes need no graphics card, and a software renderer works on
    // every display (SDL_RENDER_DRIVER in the environment still wins).
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    // The software renderer then draws straight into the window, not through
    // an OpenGL texture SDL would otherwise set up behind it.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // A Wayland desktop gets a Wayland client, not one of X11 through its
    // compatibility server; elsewhere only X11 (SDL would try Wayland too,
    // and complain).
    if (!std::getenv("SDL_VIDEODRIVER")) {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "wayland,x11" : "x11");
    }
    initialised_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    ok_ = initialised_ && showsWindows(SDL_GetCurrentVideoDriver());
    if (!ok_) {
        // One line that names the display, before the error output is the
        // window's: the program's own box text follows it.
        std::fprintf(stderr, "cannot open the display (%s): %s\n", displayNames().c_str(),
                     initialised_ ? "no desktop answers" : SDL_GetError());
    }
}

SdlVideo::~SdlVideo() {
    if (initialised_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

} // namespace host::sdl
