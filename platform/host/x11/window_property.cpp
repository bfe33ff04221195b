#include "host/x11/window_property.h"

namespace host::x11 {

namespace {

// Read this many 32-bit units at a time: replies stay small for the server.
constexpr long kPieceUnits = 1 << 20;

} // namespace

std::size_t Property::elementSize() const {
    return format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
}

Property takeProperty(::Display* d, Window w, Atom name, std::size_t limit) {
    Property p;
    long offset = 0;
    for (;;) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, w, name, offset, kPieceUnits, True, AnyPropertyType, &type,
                               &format, &count, &after, &data) != Success) {
            p.type = None;
            return p;
        }
        p.type = type;
        p.format = format == 0 ? 8 : format;
        if (data) {
            p.bytes.append(reinterpret_cast<const char*>(data), count * p.elementSize());
            XFree(data);
        }
        // The offset counts 32-bit units of the value as the server holds it.
        offset += static_cast<long>(count * static_cast<unsigned long>(p.format / 8) / 4);
        if (after == 0 || type == None || p.bytes.size() > limit)
            return p;
    }
}

void putProperty(::Display* d, Window w, Atom name, const Property& value, std::size_t first,
                 std::size_t count) {
    const char* start = value.bytes.data() + first * value.elementSize();
    XChangeProperty(d, w, name, value.type, value.format, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(start), static_cast<int>(count));
}

} // namespace host::x11
