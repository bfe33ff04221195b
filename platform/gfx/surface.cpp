#include "gfx/gfx.h"

#include <algorithm>
#include <cairo.h>
#include <cstring>

namespace gfx {

namespace {

cairo_surface_t* newWhiteSurface(int width, int height) {
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(0, width), std::max(0, height));
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    return s;
}

} // namespace

struct Surface::Impl {
    cairo_surface_t* surface;
};

Surface::Surface(int width, int height)
    : impl_(std::make_unique<Impl>(Impl{newWhiteSurface(width, height)})) {}

Surface::~Surface() {
    cairo_surface_destroy(impl_->surface);
}

int Surface::width() const {
    return cairo_image_surface_get_width(impl_->surface);
}
int Surface::height() const {
    return cairo_image_surface_get_height(impl_->surface);
}
int Surface::stride() const {
    return cairo_image_surface_get_stride(impl_->surface);
}
void* Surface::cairoSurface() const {
    return impl_->surface;
}

void Surface::resize(int width, int height) {
    if (width == this->width() && height == this->height())
        return;
    cairo_surface_t* next = newWhiteSurface(width, height);
    cairo_t* cr = cairo_create(next);
    cairo_set_source_surface(cr, impl_->surface, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, 0, 0, std::min(width, this->width()), std::min(height, this->height()));
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(impl_->surface);
    impl_->surface = next;
}

const std::uint32_t* Surface::pixels() const {
    cairo_surface_flush(impl_->surface);
    return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(impl_->surface));
}

std::uint32_t Surface::pixel(int x, int yFromTop) const {
    if (x < 0 || yFromTop < 0 || x >= width() || yFromTop >= height())
        return 0;
    const auto* row = reinterpret_cast<const std::uint8_t*>(pixels()) +
                      static_cast<std::ptrdiff_t>(yFromTop) * stride();
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

void Surface::blit(const Surface& from, int srcX, int srcYTop, int w, int h, int dstX,
                   int dstYTop) {
    // Clip the copy to both surfaces, moving source and destination together.
    auto clipAxis = [](int& src, int& dst, int& len, int srcSize, int dstSize) {
        int shift = std::max({0, -src, -dst});
        src += shift;
        dst += shift;
        len -= shift;
        len = std::min({len, srcSize - src, dstSize - dst});
    };
    clipAxis(srcX, dstX, w, from.width(), width());
    clipAxis(srcYTop, dstYTop, h, from.height(), height());
    if (w <= 0 || h <= 0)
        return;

    cairo_surface_flush(from.impl_->surface);
    cairo_surface_flush(impl_->surface);
    const auto* src = cairo_image_surface_get_data(from.impl_->surface);
    auto* dst = cairo_image_surface_get_data(impl_->surface);
    const int srcStride = from.stride(), dstStride = stride();
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    // Rows go in the order that leaves an overlapping source intact, so a
    // surface can scroll its own content.
    bool upwards = dstYTop > srcYTop;
    for (int i = 0; i < h; ++i) {
        int row = upwards ? h - 1 - i : i;
        std::memmove(dst + static_cast<std::ptrdiff_t>(dstYTop + row) * dstStride + dstX * 4,
                     src + static_cast<std::ptrdiff_t>(srcYTop + row) * srcStride + srcX * 4,
                     rowBytes);
    }
    cairo_surface_mark_dirty_rectangle(impl_->surface, dstX, dstYTop, w, h);
}

bool Surface::writePng(const std::string& path) const {
    return cairo_surface_write_to_png(impl_->surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace gfx
