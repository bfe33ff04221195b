// State shared by the painter's drawing files: the Cairo context and the
// flip from window coordinates (y up) to the surface's (y down).
#pragma once

#include "gfx/gfx.h"

#include <cairo.h>
#include <vector>

namespace gfx {

struct Painter::Impl {
    Impl(Surface& surface, int originX, int originY, const Rect& clip);
    ~Impl() { cairo_destroy(cr); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    double cairoX(int x) const { return originX + x; }
    double cairoY(int y) const { return surfaceHeight - (originY + y); }
    void setColor(Rgb color) const;
    // Adds r as a path; whole pixels, so fills have exact edges.
    void addRect(const Rect& r) const;
    void applyClip() const;

    cairo_t* cr;
    int originX;
    int originY;
    int surfaceHeight;
    double scale;
    std::vector<Rect> clips; // never empty; the back is in force
};

} // namespace gfx
