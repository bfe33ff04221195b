#include "host/sdl/desktop_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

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

std::optional<double> scaleFromResources(std::string_view resources) {
    constexpr std::string_view kName = "Xft.dpi:";
    std::size_t at = 0;
    while ((at = resources.find(kName, at)) != std::string_view::npos) {
        // Only a whole line's name counts.
        if (at == 0 || resources[at - 1] == '\n') {
            std::string value(resources.substr(at + kName.size(), 32));
            char* end = nullptr;
            double dpi = std::strtod(value.c_str(), &end);
            if (end != value.c_str() && std::isfinite(dpi) && dpi > 0)
                return std::clamp(dpi / 96.0, 1.0, 4.0);
            return std::nullopt;
        }
        at += kName.size();
    }
    return std::nullopt;
}

} // namespace host::sdl
