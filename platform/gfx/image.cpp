/*
 * Draws a caller's array of straight-alpha ARGB pixels, stretched to fill a rectangle given in
 * window units. The pixels are copied into a premultiplied buffer, a temporary Cairo surface is
 * wrapped around it, and that surface becomes the source of a fill under the painter's own origin
 * and clip.
 */
#include "gfx/painter_impl.h"

#include <cmath>
#include <vector>

namespace gfx {

namespace {

// Cairo's ARGB32 wants colour already multiplied by alpha. Adding 127 rounds to nearest: channel
// 200 at alpha 128 gives 25727 / 255 = 100.
std::uint32_t premultiply(std::uint32_t argb) {
    std::uint32_t a = argb >> 24;
    if (a == 0xFF)
        return argb;
    auto channel = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | channel((argb >> 16) & 0xFF) << 16 | channel((argb >> 8) & 0xFF) << 8 |
           channel(argb & 0xFF);
}

} // namespace

void Painter::drawImage(const std::uint32_t* argb, int width, int height, const Rect& r) {
    if (!argb || width <= 0 || height <= 0 || r.empty())
        return;
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    std::vector<std::uint32_t> data(static_cast<std::size_t>(stride / 4) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            data[static_cast<std::size_t>(y) * (stride / 4) + x] =
                premultiply(argb[static_cast<std::size_t>(y) * width + x]);
    // The surface borrows data's memory, so the vector must outlive it.
    cairo_surface_t* image = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(data.data()), CAIRO_FORMAT_ARGB32, width, height, stride);

    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    cairo_translate(cr, impl_->cairoX(r.xLeft), impl_->cairoY(r.yTop));
    // From here one unit is one image pixel, so the rectangle below covers exactly r.
    cairo_scale(cr, static_cast<double>(r.width()) / width,
                static_cast<double>(r.height()) / height);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    // Whole-number enlargement keeps icons crisp, and so does a picture made
    // at the device's own resolution; anything else is smoothed.
    bool integral = (r.width() % width == 0 && r.height() % height == 0) ||
                    (width == std::lround(r.width() * impl_->scale) &&
                     height == std::lround(r.height() * impl_->scale));
    cairo_pattern_set_filter(pattern, integral ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    // Without padding, smoothing would fade the edges against nothing.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(image);
}

} // namespace gfx
