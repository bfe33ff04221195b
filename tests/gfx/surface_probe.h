// Reading drawn pixels back in window terms, for the drawing tests.
#pragma once

#include "gfx/gfx.h"

#include <cstdint>

namespace gfxtest {

inline std::uint32_t opaque(gfx::Rgb rgb) {
    return 0xFF000000u | rgb;
}

// The surface pixel at (x, y) in y-up surface coordinates.
inline std::uint32_t pixelUp(const gfx::Surface& s, int x, int y) {
    return s.pixel(x, s.height() - 1 - y);
}

// Pixels whose colour is exactly rgb.
inline int countColor(const gfx::Surface& s, gfx::Rgb rgb) {
    int n = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            n += s.pixel(x, y) == opaque(rgb);
    return n;
}

// Bounding box, in y-up surface coordinates, of the pixels that differ from
// background; empty when there are none.
inline gfx::Rect inkBounds(const gfx::Surface& s, gfx::Rgb background = gfx::colors::white) {
    gfx::Rect box;
    bool any = false;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (pixelUp(s, x, y) != opaque(background)) {
                gfx::Rect px{x, y, x + 1, y + 1};
                box = any ? box.unite(px) : px;
                any = true;
            }
    return box;
}

} // namespace gfxtest
