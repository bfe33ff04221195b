/*
 * Finds the X display and window behind an SDL window and sends requests about it on SDL's own
 * connection: window type, modal state, initial state and mapping. Each function goes through
 * x11WindowOf first and does nothing more when that fails. Since they share one connection, hints
 * set before a map reach the server ahead of it.
 */
#include "host/x11/hints.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace host::x11 {

bool x11WindowOf(SDL_Window* w, ::Display*& display, unsigned long& window) {
    SDL_SysWMinfo info;
    // SDL compares this version with its own to know the structure's layout, so it must be filled
    // in before the query.
    SDL_VERSION(&info.version);
    if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    window = info.info.x11.window;
    return true;
}

void markAsDialog(SDL_Window* w, bool modal) {
    ::Display* display = nullptr;
    ::Window window = 0;
    if (!x11WindowOf(w, display, window))
        return;
    Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(display, window, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&dialog), 1);
    if (modal) {
        Atom state = XInternAtom(display, "_NET_WM_STATE", False);
        Atom modalState = XInternAtom(display, "_NET_WM_STATE_MODAL", False);
        // Appending keeps the states already listed; replacing would drop them.
        XChangeProperty(display, window, state, XA_ATOM, 32, PropModeAppend,
                        reinterpret_cast<unsigned char*>(&modalState), 1);
    }
    XFlush(display);
}

bool setInitialState(SDL_Window* w, bool iconic) {
    ::Display* display = nullptr;
    ::Window window = 0;
    if (!x11WindowOf(w, display, window))
        return false;
    // SDL's own hints (input, the window group) stay.
    XWMHints* hints = XGetWMHints(display, window);
    // A window without hints starts from an empty set, which XFree below releases just like a set
    // that was read.
    if (!hints && !(hints = XAllocWMHints()))
        return false;
    hints->flags |= StateHint;
    hints->initial_state = iconic ? IconicState : NormalState;
    XSetWMHints(display, window, hints);
    XFree(hints);
    return true;
}

void mapWindow(SDL_Window* w) {
    ::Display* display = nullptr;
    ::Window window = 0;
    if (!x11WindowOf(w, display, window))
        return;
    XMapWindow(display, window);
    XFlush(display);
}

unsigned long madeWindow(SDL_Window* w) {
    ::Display* display = nullptr;
    ::Window window = 0;
    if (!x11WindowOf(w, display, window))
        return 0;
    // Other connections draw into it next: the server must have made it.
    XSync(display, False);
    return window;
}

} // namespace host::x11
