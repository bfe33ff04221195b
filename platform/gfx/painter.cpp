#include "gfx/painter_impl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gfx {

Painter::Impl::Impl(Surface& surface, int originX, int originY, const Rect& clip)
    : cr(cairo_create(static_cast<cairo_surface_t*>(surface.cairoSurface()))), originX(originX),
      originY(originY), surfaceHeight(surface.height()),
      scale(surface.scale()), clips{clip.empty() ? Rect{} : clip} {
    // At a fractional scale a unit's edge can fall inside a pixel: shapes and
    // clips then cover whole pixels only, so that neighbouring windows meet
    // without a blended seam. Text keeps its own anti-aliasing.
    if (surface.scale() != std::floor(surface.scale()))
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    applyClip();
}

void Painter::Impl::setColor(Rgb color) const {
    cairo_set_source_rgb(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                         (color & 0xFF) / 255.0);
}

void Painter::Impl::addRect(const Rect& r) const {
    cairo_rectangle(cr, cairoX(r.xLeft), cairoY(r.yTop), r.width(), r.height());
}

void Painter::Impl::applyClip() const {
    cairo_reset_clip(cr);
    addRect(clips.back()); // an empty clip is a zero-sized path and hides everything
    cairo_clip(cr);
}

Painter::Painter(Surface& surface, int originX, int originY, const Rect& clip)
    : impl_(std::make_unique<Impl>(surface, originX, originY, clip)) {}
Painter::~Painter() = default;

double Painter::scale() const {
    return impl_->scale;
}

const Rect& Painter::clip() const {
    return impl_->clips.back();
}

void Painter::pushClip(const Rect& r) {
    impl_->clips.push_back(impl_->clips.back().intersect(r));
    impl_->applyClip();
}

void Painter::popClip() {
    if (impl_->clips.size() > 1) {
        impl_->clips.pop_back();
        impl_->applyClip();
    }
}

void Painter::fillRect(const Rect& r, Rgb color) {
    if (r.empty())
        return;
    impl_->setColor(color);
    impl_->addRect(r);
    cairo_fill(impl_->cr);
}

void Painter::frameRect(const Rect& r, Rgb color, int thickness) {
    int t = std::min({thickness, r.width() / 2 + 1, r.height() / 2 + 1});
    if (r.empty() || t <= 0)
        return;
    fillRect({r.xLeft, r.yTop - t, r.xRight, r.yTop}, color);
    fillRect({r.xLeft, r.yBottom, r.xRight, r.yBottom + t}, color);
    fillRect({r.xLeft, r.yBottom + t, r.xLeft + t, r.yTop - t}, color);
    fillRect({r.xRight - t, r.yBottom + t, r.xRight, r.yTop - t}, color);
}

void Painter::line(int x0, int y0, int x1, int y1, Rgb color, int thickness) {
    if (thickness <= 0)
        return;
    if (y0 == y1 || x0 == x1) {
        // Straight lines are rectangles, so their edges stay on whole pixels.
        fillRect({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + (y0 == y1 ? 1 : thickness),
                  std::max(y0, y1) + (y0 == y1 ? thickness : 1)},
                 color);
        return;
    }
    // Slanted lines are stepped pixel by pixel as the window system draws
    // them, without blending, each step a square as wide as the line.
    impl_->setColor(color);
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (int x = x0, y = y0;;) {
        impl_->addRect({x, y, x + thickness, y + thickness});
        if (x == x1 && y == y1)
            break;
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
    cairo_fill(impl_->cr);
}

void Painter::bevel(const Rect& r, bool raised, int thickness) {
    Rgb topLeft = raised ? colors::buttonLight : colors::buttonShadow;
    Rgb bottomRight = raised ? colors::buttonShadow : colors::buttonLight;
    for (int i = 0; i < thickness; ++i) {
        Rect ring{r.xLeft + i, r.yBottom + i, r.xRight - i, r.yTop - i};
        if (ring.empty())
            break;
        // The shadow owns the corners it shares with the light edges, as
        // light falls from the top left.
        fillRect({ring.xLeft, ring.yTop - 1, ring.xRight - 1, ring.yTop}, topLeft);
        fillRect({ring.xLeft, ring.yBottom + 1, ring.xLeft + 1, ring.yTop - 1}, topLeft);
        fillRect({ring.xLeft, ring.yBottom, ring.xRight, ring.yBottom + 1}, bottomRight);
        fillRect({ring.xRight - 1, ring.yBottom + 1, ring.xRight, ring.yTop}, bottomRight);
    }
}

} // namespace gfx
