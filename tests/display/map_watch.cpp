// Watches every top-level window from the moment it is created: prints one
// line for each time it or its window manager's frame is mapped, each
// change of its WM_HINTS initial state and of its WM_STATE, and what it was
// reparented into. A window is taken in while the server is grabbed, so
// nothing done to it is missed between its creation and the watch.
//   qv_map_watch     (prints "ready" once it watches; runs until killed)
// Lines: "create W", "hints W iconic|normal|none", "wmstate W Iconic|Normal|
// Withdrawn", "reparent W PARENT", "map W", "unmap W"; windows in hex.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <set>

namespace {

Atom wmState;

void printHints(::Display* d, Window w) {
    const char* state = "none";
    if (XWMHints* hints = XGetWMHints(d, w)) {
        if (hints->flags & StateHint)
            state = hints->initial_state == IconicState ? "iconic" : "normal";
        XFree(hints);
    }
    std::printf("hints 0x%lx %s\n", w, state);
}

void printWmState(::Display* d, Window w) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, wmState, 0, 2, False, wmState, &type, &format, &count, &after,
                           &data) != Success)
        return;
    if (data && format == 32 && count >= 1) {
        long state = reinterpret_cast<long*>(data)[0];
        std::printf("wmstate 0x%lx %s\n", w,
                    state == IconicState   ? "Iconic"
                    : state == NormalState ? "Normal"
                                           : "Withdrawn");
    }
    if (data)
        XFree(data);
}

} // namespace

int main() {
    ::Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::printf("no display\n");
        return 1;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    wmState = XInternAtom(d, "WM_STATE", False);
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);
    std::printf("ready\n");
    std::set<Window> watched;
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        switch (e.type) {
        case CreateNotify: {
            Window w = e.xcreatewindow.window;
            if (e.xcreatewindow.parent != root || e.xcreatewindow.override_redirect)
                break;
            // Nothing happens to the window while it is taken in.
            XGrabServer(d);
            XSelectInput(d, w, StructureNotifyMask | PropertyChangeMask);
            XWindowAttributes a;
            bool alive = XGetWindowAttributes(d, w, &a);
            if (alive) {
                watched.insert(w);
                std::printf("create 0x%lx\n", w);
                printHints(d, w);
                if (a.map_state != IsUnmapped)
                    std::printf("map 0x%lx\n", w);
            }
            XUngrabServer(d);
            XSync(d, False);
            break;
        }
        case MapNotify:
            // Reported for the window itself and, as a child of the root,
            // for each frame: once each.
            if (e.xmap.event == e.xmap.window || !watched.count(e.xmap.window))
                std::printf("map 0x%lx\n", e.xmap.window);
            break;
        case UnmapNotify:
            if (e.xunmap.event == e.xunmap.window || !watched.count(e.xunmap.window))
                std::printf("unmap 0x%lx\n", e.xunmap.window);
            break;
        case ReparentNotify:
            if (e.xreparent.event == e.xreparent.window)
                std::printf("reparent 0x%lx 0x%lx\n", e.xreparent.window, e.xreparent.parent);
            break;
        case PropertyNotify:
            if (e.xproperty.atom == XA_WM_HINTS)
                printHints(d, e.xproperty.window);
            else if (e.xproperty.atom == wmState)
                printWmState(d, e.xproperty.window);
            break;
        case DestroyNotify:
            watched.erase(e.xdestroywindow.window);
            break;
        default:
            break;
        }
    }
}
