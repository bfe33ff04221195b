// Dialog units: a template measures in quarters of the dialog font's average
// character width and eighths of its height, so a dialog grows with its font.
#pragma once

#include "gfx/gfx.h"

namespace pm::dialogs {

class DialogUnits {
public:
    explicit DialogUnits(const gfx::Font& font)
        : charWidth_(font.averageCharWidth()), charHeight_(font.height()) {}

    int x(int units) const { return scale(units, charWidth_, 4); }
    int y(int units) const { return scale(units, charHeight_, 8); }

private:
    // Rounded to the nearest pixel, symmetrically for negative positions.
    static int scale(int units, int size, int parts) {
        long v = static_cast<long>(units) * size;
        return static_cast<int>(v >= 0 ? (v + parts / 2) / parts : -((-v + parts / 2) / parts));
    }

    int charWidth_;
    int charHeight_;
};

} // namespace pm::dialogs
