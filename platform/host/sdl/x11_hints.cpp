/*
 * Asks SDL for the X11 display and window behind an SDL window and works on them with Xlib
 * directly. Each function looks the handles up anew and keeps no state. On another subsystem, or
 * in a build without SDL's X11 driver, they do nothing or return -1 or 0.
 */
#include "host/sdl/x11_hints.h"

#include <SDL_syswm.h>

namespace host::sdl {

void markAsDialog(SDL_Window* w, bool modal) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    ::Display* display = info.info.x11.display;
    ::Window window = info.info.x11.window;
    Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    // Format 32 makes Xlib read longs, the size of an Atom, so its address can be passed as it is.
    XChangeProperty(display, window, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&dialog), 1);
    if (modal) {
        Atom state = XInternAtom(display, "_NET_WM_STATE", False);
        Atom modalState = XInternAtom(display, "_NET_WM_STATE_MODAL", False);
        // Appended, since replacing would drop states already set on the window.
        XChangeProperty(display, window, state, XA_ATOM, 32, PropModeAppend,
                        reinterpret_cast<unsigned char*>(&modalState), 1);
    }
    // Xlib may hold requests in its buffer; this sends them without waiting for the server.
    XFlush(display);
#else
    (void)w;
    (void)modal;
#endif
}

int displayConnection(SDL_Window* w) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(w, &info) && info.subsystem == SDL_SYSWM_X11)
        return ConnectionNumber(info.info.x11.display);
#else
    (void)w;
#endif
    return -1;
}

unsigned long madeX11Window(SDL_Window* w) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    // Other connections draw into it next: the server must have made it.
    XSync(info.info.x11.display, False);
    return info.info.x11.window;
#else
    (void)w;
    return 0;
#endif
}

} // namespace host::sdl
