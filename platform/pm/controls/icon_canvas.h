// A small ARGB canvas for drawing the system icons with smooth edges: each
// shape is sampled 4 × 4 times per pixel and blended by its coverage.
#pragma once

#include "gfx/gfx.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace pm::dialogs {

class IconCanvas {
public:
    explicit IconCanvas(int size);

    int size() const { return size_; }
    const std::vector<std::uint32_t>& argb() const { return argb_; } // row 0 at the top

    // Coordinates are in pixels from the top-left corner.
    void fillCircle(double cx, double cy, double r, gfx::Rgb color);
    void fillTriangle(double x0, double y0, double x1, double y1, double x2, double y2,
                      gfx::Rgb color);
    void strokeLine(double x0, double y0, double x1, double y1, double width, gfx::Rgb color);

private:
    void fill(const std::function<bool(double x, double y)>& inside, gfx::Rgb color);

    int size_;
    std::vector<std::uint32_t> argb_;
};

} // namespace pm::dialogs
