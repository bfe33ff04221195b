// Fails the other side of a clipboard transfer, as a hung or broken program
// would:
//   qv_stalling_peer silent   takes the clipboard and never answers a request
//   qv_stalling_peer pieces   takes the clipboard, announces a text in pieces,
//                             sends the first piece and then no more
//   qv_stalling_peer huge     takes the clipboard, announces a text of 70 MiB in
//                             pieces, and sends none
//   qv_stalling_peer reader   asks for the clipboard's text and, offered it in
//                             pieces, takes none
// Prints "OWNER" once the clipboard is its own, or as a reader the type of
// the answer ("INCR" for pieces); runs until killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

Atom atom(Display* d, const char* name) {
    return XInternAtom(d, name, False);
}

void say(const char* what) {
    std::printf("%s\n", what);
    std::fflush(stdout);
}

// Asks for the text, reports the answer's type and leaves it untouched.
int read(Display* d, Window w) {
    XSelectInput(d, w, PropertyChangeMask);
    Atom inbox = atom(d, "QV_STALLED");
    XConvertSelection(d, atom(d, "CLIPBOARD"), atom(d, "UTF8_STRING"), inbox, w, CurrentTime);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != SelectionNotify)
            continue;
        if (e.xselection.property == None) {
            say("REFUSED");
            continue;
        }
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(d, w, inbox, 0, 0, False, AnyPropertyType, &type, &format, &count,
                           &after, &data);
        if (data)
            XFree(data);
        char* name = XGetAtomName(d, type);
        say(name ? name : "?");
        if (name)
            XFree(name);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "qv_stalling_peer: no display\n");
        return 2;
    }
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    if (mode == "reader")
        return read(d, w);
    Atom clipboard = atom(d, "CLIPBOARD");
    Atom incr = atom(d, "INCR");
    Atom utf8 = atom(d, "UTF8_STRING");
    XSetSelectionOwner(d, clipboard, w, CurrentTime);
    if (XGetSelectionOwner(d, clipboard) != w) {
        std::fprintf(stderr, "qv_stalling_peer: the clipboard was not given\n");
        return 1;
    }
    say("OWNER");
    const std::string piece(1000, 'p');
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == PropertyNotify && e.xproperty.state == PropertyDelete && mode == "pieces") {
            // The reader took the announcement: one piece, then silence.
            XChangeProperty(d, e.xproperty.window, e.xproperty.atom, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(piece.data()),
                            static_cast<int>(piece.size()));
            XSelectInput(d, e.xproperty.window, NoEventMask);
            XFlush(d);
        }
        if (e.type != SelectionRequest || (mode != "pieces" && mode != "huge"))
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
            long size = mode == "huge" ? 70L << 20 : 1L << 20;
            XChangeProperty(d, r.requestor, r.property, incr, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), 1);
            reply.property = r.property;
        }
        XSendEvent(d, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(d);
    }
}
