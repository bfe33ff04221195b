// Takes the desktop's clipboard and then fails its readers, as a hung or
// broken program would:
//   qv_stalling_owner silent   never answers a request
//   qv_stalling_owner pieces   announces a text in pieces, sends the first
//                              piece and then no more
// Prints "OWNER" once the clipboard is its own; runs until killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    bool pieces = argc > 1 && std::strcmp(argv[1], "pieces") == 0;
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "qv_stalling_owner: no display\n");
        return 2;
    }
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    Atom incr = XInternAtom(d, "INCR", False);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    XSetSelectionOwner(d, clipboard, w, CurrentTime);
    if (XGetSelectionOwner(d, clipboard) != w) {
        std::fprintf(stderr, "qv_stalling_owner: the clipboard was not given\n");
        return 1;
    }
    std::printf("OWNER\n");
    std::fflush(stdout);
    const std::string piece(1000, 'p');
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == PropertyNotify && e.xproperty.state == PropertyDelete) {
            // The reader took the announcement: one piece, then silence.
            XChangeProperty(d, e.xproperty.window, e.xproperty.atom, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(piece.data()),
                            static_cast<int>(piece.size()));
            XSelectInput(d, e.xproperty.window, NoEventMask);
            XFlush(d);
        }
        if (e.type != SelectionRequest || !pieces)
            continue;
        const XSelectionRequestEvent& r = e.xselectionrequest;
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.requestor = r.requestor;
        reply.selection = r.selection;
        reply.target = r.target;
        reply.time = r.time;
        reply.property = None;
        if (r.target == utf8) {
            XSelectInput(d, r.requestor, PropertyChangeMask);
            long size = 1 << 20;
            XChangeProperty(d, r.requestor, r.property, incr, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), 1);
            reply.property = r.property;
        }
        XSendEvent(d, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(d);
    }
}
