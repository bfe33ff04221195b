// The names the clipboard's exchange with other X programs uses, looked up
// once per connection. Included only by the X11 clipboard's own sources:
// Xlib's macros (None, Bool, ...) would clash with the driver's names.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace host::x11 {

struct SelectionAtoms {
    Atom clipboard = None;
    Atom targets = None;
    Atom utf8 = None;
    Atom text = None;
    Atom incr = None;
    Atom inbox = None; // the property on our window where owners put what we asked for

    static SelectionAtoms intern(::Display* d) {
        const char* names[] = {"CLIPBOARD", "TARGETS", "UTF8_STRING",
                               "TEXT",      "INCR",    "QV_CLIPBOARD_IN"};
        Atom a[6] = {};
        XInternAtoms(d, const_cast<char**>(names), 6, False, a);
        return {a[0], a[1], a[2], a[3], a[4], a[5]};
    }
};

} // namespace host::x11
