// A surface whose pixels are all the same colour, as a window presents it.
#pragma once

#include "gfx/gfx.h"

#include <memory>

namespace hosttest {

inline std::unique_ptr<gfx::Surface> filled(int w, int h, gfx::Rgb color) {
    auto s = std::make_unique<gfx::Surface>(w, h);
    gfx::Painter p(*s, 0, 0, gfx::Rect{0, 0, w, h});
    p.fillRect(gfx::Rect{0, 0, w, h}, color);
    return s;
}

} // namespace hosttest
