/*
 * Rasterizes circles, triangles and thick lines into a square of non-premultiplied ARGB pixels
 * that starts fully transparent. Each shape is a point test in units, which fill runs at the
 * sample points of every pixel. The share of hits becomes the coverage with which blend lays the
 * colour over what is there, so the order of calls decides which shape is on top.
 */
#include "controls/icon_canvas.h"

#include <algorithm>
#include <cmath>

namespace pm::dialogs {

namespace {

constexpr int kSamples = 4;

// Source-over of an opaque colour with the given coverage onto a
// non-premultiplied ARGB pixel.
std::uint32_t blend(std::uint32_t dst, gfx::Rgb color, double coverage) {
    double da = ((dst >> 24) & 0xFF) / 255.0;
    double outA = coverage + da * (1 - coverage);
    if (outA <= 0)
        return 0;
    auto channel = [&](int shift) {
        double s = ((color >> shift) & 0xFF) / 255.0;
        double d = ((dst >> shift) & 0xFF) / 255.0;
        // Dividing by outA keeps edge colours undiluted: white at coverage 0.5 over a transparent
        // pixel gives channels of 255 and an alpha of 128.
        double v = (s * coverage + d * da * (1 - coverage)) / outA;
        return static_cast<std::uint32_t>(std::lround(v * 255)) << shift;
    };
    return (static_cast<std::uint32_t>(std::lround(outA * 255)) << 24) | channel(16) | channel(8) |
           channel(0);
}

double cross(double ax, double ay, double bx, double by, double px, double py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

} // namespace

// Units per pixel come from the rounded pixel count, so the canvas spans exactly size units: 32 at
// scale 1.5 gives 48 pixels of 2/3 unit. The initializers build on each other in the order of
// declaration.
IconCanvas::IconCanvas(int size, double scale)
    : size_(size), pixels_(std::max(1, static_cast<int>(std::lround(size * scale)))),
      unitsPerPixel_(static_cast<double>(size) / pixels_),
      argb_(static_cast<std::size_t>(pixels_) * static_cast<std::size_t>(pixels_), 0) {}

void IconCanvas::fill(const std::function<bool(double, double)>& inside, gfx::Rgb color) {
    const double step = unitsPerPixel_;
    for (int y = 0; y < pixels_; ++y) {
        for (int x = 0; x < pixels_; ++x) {
            int hits = 0;
            // Samples lie at 1/8, 3/8, 5/8 and 7/8 of the pixel each way.
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    if (inside((x + (sx + 0.5) / kSamples) * step,
                               (y + (sy + 0.5) / kSamples) * step))
                        ++hits;
            if (hits == 0)
                continue;
            auto& px = argb_[static_cast<std::size_t>(y * pixels_ + x)];
            px = blend(px, color, static_cast<double>(hits) / (kSamples * kSamples));
        }
    }
}

void IconCanvas::fillCircle(double cx, double cy, double r, gfx::Rgb color) {
    fill([=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; },
         color);
}

void IconCanvas::fillTriangle(double x0, double y0, double x1, double y1, double x2, double y2,
                              gfx::Rgb color) {
    fill(
        [=](double x, double y) {
            double a = cross(x0, y0, x1, y1, x, y);
            double b = cross(x1, y1, x2, y2, x, y);
            double c = cross(x2, y2, x0, y0, x, y);
            // Equal signs mean the point is on the same side of all three edges; accepting both
            // signs lets the corners come in either order.
            return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
        },
        color);
}

void IconCanvas::strokeLine(double x0, double y0, double x1, double y1, double width,
                            gfx::Rgb color) {
    double dx = x1 - x0, dy = y1 - y0;
    double len2 = dx * dx + dy * dy;
    double half = width / 2;
    fill(
        [=](double x, double y) {
            double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
            // Clamping to the segment gives round ends, and a line of no length becomes a dot.
            t = t < 0 ? 0 : t > 1 ? 1 : t;
            double px = x0 + t * dx - x, py = y0 + t * dy - y;
            return px * px + py * py <= half * half;
        },
        color);
}

} // namespace pm::dialogs
