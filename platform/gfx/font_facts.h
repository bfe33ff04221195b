// What measuring a font gives: everything a Font answers besides its name.
#pragma once

#include <string>

namespace gfx {

struct FontFacts {
    int ascent = 0;
    int descent = 0;
    int height = 0;
    int averageCharWidth = 0;
    int maxCharWidth = 0;
    int underlineOffset = 1;
    int underlineThickness = 1;
    bool monospace = false;
    // What fontconfig actually chose for the description.
    std::string loadedFamily;
    bool loadedBold = false;
    bool loadedItalic = false;
    bool operator==(const FontFacts&) const = default;
};

} // namespace gfx
