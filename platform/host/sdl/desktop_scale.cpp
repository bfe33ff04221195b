#include "host/sdl/desktop_scale.h"

#include <algorithm>
#include <cmath>

namespace host::sdl {

// Up to whole pixels as a window's surface has them, and down to the unit a
// pixel lies in; the tolerance keeps 3 x 1.1 from counting as more than 3.3.
int DesktopScale::scaledUp(int units) const {
    return static_cast<int>(std::ceil(units * factor_ - 1e-6));
}

int DesktopScale::toPixels(int units) const {
    return pixelCoordinates_ ? scaledUp(units) : units;
}

int DesktopScale::toUnits(int pixels) const {
    if (!pixelCoordinates_)
        return pixels;
    return static_cast<int>(std::floor(pixels / factor_ + 1e-6));
}

int DesktopScale::devicePixels(int coordinate) const {
    return pixelCoordinates_ ? coordinate : scaledUp(coordinate);
}

} // namespace host::sdl
