// Window properties as the clipboard exchange passes them: whole values of
// any size, read in pieces the server can answer.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <string>

namespace host::x11 {

// A property's value as Xlib hands it over: with format 32 each element is
// a long, with format 8 a byte.
struct Property {
    Atom type = None;
    int format = 8;
    std::string bytes;

    std::size_t elementSize() const;
    std::size_t elements() const { return bytes.size() / elementSize(); }
};

// Reads the property and deletes it (which, during an incremental transfer,
// asks the owner for the next piece). type is None when there was none.
// Reading stops once more than limit bytes are in; the property is then left.
Property takeProperty(::Display* d, Window w, Atom name, std::size_t limit);

// Replaces the property with count elements of value starting at first.
void putProperty(::Display* d, Window w, Atom name, const Property& value, std::size_t first,
                 std::size_t count);

} // namespace host::x11
