// Device pixels per window-system unit. Toolkits on X11 take it from the
// desktop's Xft.dpi resource (96 dots per inch is 1); it is kept between 1
// and 4, and 1 when the desktop says nothing.
#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>

namespace host::sdl {

class DesktopScale {
public:
    DesktopScale() = default;
    explicit DesktopScale(double factor) : factor_(factor) {}
    double factor() const { return factor_; }
    int toPixels(int units) const;
    int toUnits(int pixels) const;

private:
    double factor_ = 1.0;
};

// The factor an X resource string gives ("Xft.dpi:\t144" is 1.5).
std::optional<double> scaleFromResources(std::string_view resources);
// The desktop's factor for the display of window; 1 when unknown.
double desktopScaleOf(SDL_Window* window);

} // namespace host::sdl
