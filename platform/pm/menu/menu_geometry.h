// Where the items of a menu bar or a pull-down lie, in the menu window's
// coordinates (origin lower-left, y up).
#pragma once

#include "menu/menu_items.h"

#include "gfx/gfx.h"

#include <vector>

namespace pm::menu::geometry {

// Menu bar: items side by side, a dividing line along the bottom.
constexpr int kBarLeft = 2;
constexpr int kBarPadX = 9;
constexpr int kBarBottomLine = 1;

// Pull-down: a dark outline and a bevel around rows of items.
constexpr int kFrame = 2;
constexpr int kItemPadY = 3;
constexpr int kSeparatorHeight = 7;
constexpr int kLabelLeft = 22; // room for a check mark
constexpr int kHintGap = 28;
constexpr int kRightPad = 16; // room for a submenu arrow
constexpr int kMinWidth = 120;

std::vector<gfx::Rect> barItems(const MenuItems& items, int cx, int cy, const gfx::Font& font);

gfx::Size pulldownSize(const MenuItems& items, const gfx::Font& font);
std::vector<gfx::Rect> pulldownItems(const MenuItems& items, int cx, int cy, const gfx::Font& font);

// The item containing (x, y), or -1.
int itemAt(const std::vector<gfx::Rect>& rects, int x, int y);

} // namespace pm::menu::geometry
