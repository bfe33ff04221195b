/*
 * Draws the four message box icons in two steps: the shape is painted on an IconCanvas and copied
 * to the painter as an image, then a character is drawn over it as text. The error icon skips the
 * second step, as its cross is part of the shape.
 */
#include "controls/system_icons.h"

#include "controls/icon_canvas.h"
#include "pmwin.h"

#include <algorithm>

namespace pm::dialogs {

namespace {

constexpr gfx::Rgb kErrorRed = 0xD42020;
constexpr gfx::Rgb kInfoBlue = 0x2060C8;
constexpr gfx::Rgb kWarningYellow = 0xF4C20D;
constexpr gfx::Rgb kOutline = 0x404040;

IconCanvas paintShape(SystemIcon icon, int size, double scale) {
    IconCanvas c(size, scale);
    // The coordinates below are on a 32 × 32 grid; s converts them to the requested size.
    double s = size / 32.0;
    switch (icon) {
    case SystemIcon::Error:
        // The red disc goes over the outline disc and has a radius one unit smaller, which leaves
        // a ring of that width.
        c.fillCircle(16 * s, 16 * s, 15.5 * s, kOutline);
        c.fillCircle(16 * s, 16 * s, 14.5 * s, kErrorRed);
        c.strokeLine(10 * s, 10 * s, 22 * s, 22 * s, 3.5 * s, gfx::colors::white);
        c.strokeLine(22 * s, 10 * s, 10 * s, 22 * s, 3.5 * s, gfx::colors::white);
        break;
    case SystemIcon::Warning:
        c.fillTriangle(16 * s, 0.5 * s, 31.5 * s, 30.5 * s, 0.5 * s, 30.5 * s, kOutline);
        c.fillTriangle(16 * s, 2.8 * s, 29.8 * s, 29.5 * s, 2.2 * s, 29.5 * s, kWarningYellow);
        break;
    case SystemIcon::Question:
    case SystemIcon::Information:
        c.fillCircle(16 * s, 16 * s, 15.5 * s, kOutline);
        c.fillCircle(16 * s, 16 * s, 14.5 * s, kInfoBlue);
        break;
    }
    return c;
}

const char* glyphFor(SystemIcon icon) {
    switch (icon) {
    case SystemIcon::Question:
        return "?";
    case SystemIcon::Warning:
        return "!";
    case SystemIcon::Information:
        return "i";
    default:
        return nullptr;
    }
}

} // namespace

void drawSystemIcon(gfx::Painter& p, const gfx::Rect& r, SystemIcon icon) {
    int size = std::min({r.width(), r.height(), 32});
    if (size <= 0)
        return;
    gfx::Rect at{r.xLeft + (r.width() - size) / 2, r.yBottom + (r.height() - size) / 2, 0, 0};
    at.xRight = at.xLeft + size;
    at.yTop = at.yBottom + size;
    // The canvas is made for the painter's scale, so the image is passed with its own pixel count
    // while at gives its place in the painter's units.
    IconCanvas shape = paintShape(icon, size, p.scale());
    p.drawImage(shape.argb().data(), shape.pixels(), shape.pixels(), at);

    const char* glyph = glyphFor(icon);
    if (!glyph)
        return;
    // Size 32 gives 18 points and size 16 gives 9; at size 8 the result 4 is raised to 6.
    int points = std::max(6, size * 18 / 32);
    gfx::Font font = gfx::Font::fromName(std::to_string(points) + ".Helvetica Bold");
    gfx::Rgb color = icon == SystemIcon::Warning ? gfx::colors::black : gfx::colors::white;
    // The triangle's body is in its lower part.
    gfx::Rect textArea = icon == SystemIcon::Warning
                             ? gfx::Rect{at.xLeft, at.yBottom, at.xRight, at.yTop - size / 6}
                             : at;
    p.drawTextInRect(glyph, textArea, DT_CENTER | DT_VCENTER, font, color);
}

} // namespace pm::dialogs
