// Device pixels per window-system unit, as the desktop layer finds it (the
// X11 desktop's Xft.dpi resource, where 96 dots per inch is 1; a Wayland
// compositor's output scale); it is kept between 1 and 4, and 1 when the
// desktop says nothing.
#pragma once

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

} // namespace host::sdl
