// The size of a message box and the places of its parts: the icon at the
// left, the text beside it (wrapped at about sixty characters), and the
// buttons centred in a row along the bottom. Window coordinates, y up.
#pragma once

#include "gfx/gfx.h"

#include <string>
#include <vector>

namespace pm::dialogs {

struct MessageBoxGeometry {
    int cx = 0, cy = 0;
    gfx::Rect icon; // empty without an icon
    gfx::Rect text;
    std::vector<gfx::Rect> buttons;
};

MessageBoxGeometry messageBoxGeometry(const std::string& utf8Text, bool withIcon,
                                      const std::vector<std::string>& buttonLabels,
                                      const gfx::Font& font);

} // namespace pm::dialogs
