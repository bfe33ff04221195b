// A picture whose pixels are all the same colour, as a window presents it.
#pragma once

#include "gfx/gfx.h"
#include "host/driver_module.h"

#include <memory>

namespace hosttest {

// A surface painted in one colour, handed to the driver as its picture.
class Filled {
public:
    Filled(int w, int h, gfx::Rgb color) : surface_(w, h) {
        gfx::Painter p(surface_, 0, 0, gfx::Rect{0, 0, w, h});
        p.fillRect(gfx::Rect{0, 0, w, h}, color);
    }
    operator QvPixels() const {
        return QvPixels{surface_.pixels(), surface_.pixelWidth(), surface_.pixelHeight(),
                        surface_.stride(), surface_.sharedMemoryId()};
    }

private:
    gfx::Surface surface_;
};

inline std::unique_ptr<Filled> filled(int w, int h, gfx::Rgb color) {
    return std::make_unique<Filled>(w, h, color);
}

} // namespace hosttest
