// Device pixels per window-system unit. Toolkits on X11 take it from the
// desktop's Xft.dpi resource (96 dots per inch is 1), and under Wayland from
// the compositor's output scale; it is kept between 1 and 4, and 1 when the
// desktop says nothing.
#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>

namespace host::sdl {

class DesktopScale {
public:
    DesktopScale() = default;
    // With pixelCoordinates SDL gives window positions, sizes and the mouse
    // in device pixels (X11); without, in units already (Wayland), and only
    // what is drawn has the factor's pixels.
    explicit DesktopScale(double factor, bool pixelCoordinates = true)
        : factor_(factor), pixelCoordinates_(pixelCoordinates) {}
    double factor() const { return factor_; }
    // Coordinates between units and SDL's.
    int toPixels(int units) const;
    int toUnits(int pixels) const;
    // SDL's coordinates as the device pixels they cover.
    int devicePixels(int coordinate) const;

private:
    int scaledUp(int units) const;

    double factor_ = 1.0;
    bool pixelCoordinates_ = true;
};

// The factor an X resource string gives ("Xft.dpi:\t144" is 1.5).
std::optional<double> scaleFromResources(std::string_view resources);
// The desktop's scale for the display of window; 1 when unknown.
DesktopScale desktopScaleOf(SDL_Window* window);

} // namespace host::sdl
