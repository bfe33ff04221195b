// Pango layouts made on the calling thread's text context.
#pragma once

#include "gfx/gfx.h"

#include <glib-object.h>
#include <memory>
#include <pango/pango.h>
#include <string_view>

namespace gfx {

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectUnref>;

// A layout of utf8 in font with no wrapping. Bytes that are not valid UTF-8
// are laid out as '?' so byte indexes keep meaning the same text.
LayoutPtr makeLayout(std::string_view utf8, const Font& font);

// Pango units to whole pixels, rounding to nearest.
inline int toPixels(int pangoUnits) {
    return PANGO_PIXELS(pangoUnits);
}

} // namespace gfx
