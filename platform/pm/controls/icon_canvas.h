// A small ARGB canvas for drawing the system icons with smooth edges: each
// shape is sampled 4 × 4 times per pixel and blended by its coverage. Shapes
// are given in units; the canvas holds scale pixels per unit, so that an
// icon drawn for a high-resolution screen is sharp there.
#pragma once

#include "gfx/gfx.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace pm::dialogs {

class IconCanvas {
public:
    explicit IconCanvas(int size, double scale = 1.0);

    int size() const { return size_; }                               // in units
    int pixels() const { return pixels_; }                           // each way
    const std::vector<std::uint32_t>& argb() const { return argb_; } // row 0 at the top

    // Coordinates are in units from the top-left corner.
    void fillCircle(double cx, double cy, double r, gfx::Rgb color);
    void fillTriangle(double x0, double y0, double x1, double y1, double x2, double y2,
                      gfx::Rgb color);
    void strokeLine(double x0, double y0, double x1, double y1, double width, gfx::Rgb color);

private:
    void fill(const std::function<bool(double x, double y)>& inside, gfx::Rgb color);

    int size_;
    int pixels_;
    double unitsPerPixel_;
    std::vector<std::uint32_t> argb_;
};

} // namespace pm::dialogs
