/*
 * Turns a list of menu items and a font into rectangles: left to right for a bar, top to bottom
 * for a pull-down. A pull-down is measured by pulldownSize first, and its rows are then laid out
 * in a window of that size. Separators get rectangles too, so the index itemAt finds is also the
 * item's index in the list.
 */
#include "menu/menu_geometry.h"

#include <algorithm>

namespace pm::menu::geometry {

namespace {

int rowHeight(const Item& item, const gfx::Font& font) {
    return item.isSeparator() ? kSeparatorHeight : font.height() + 2 * kItemPadY;
}

int labelWidth(const Item& item, const gfx::Font& font) {
    return gfx::textExtent(gfx::cp850ToUtf8(item.label()), 0, DT_MNEMONIC, font).cx;
}

} // namespace

std::vector<gfx::Rect> barItems(const MenuItems& items, int, int cy, const gfx::Font& font) {
    std::vector<gfx::Rect> rects;
    int x = kBarLeft;
    for (int i = 0; i < items.count(); ++i) {
        const Item& item = items.at(i);
        // A label 30 wide makes an item 48 wide, from x = 2 to 50; the next starts at 50.
        int w = item.isSeparator() ? kBarPadX : labelWidth(item, font) + 2 * kBarPadX;
        rects.push_back(gfx::Rect{x, kBarBottomLine, x + w, cy});
        x += w;
    }
    return rects;
}

gfx::Size pulldownSize(const MenuItems& items, const gfx::Font& font) {
    int label = 0, hint = 0, height = 0;
    for (int i = 0; i < items.count(); ++i) {
        const Item& item = items.at(i);
        height += rowHeight(item, font);
        if (item.isSeparator())
            continue;
        label = std::max(label, labelWidth(item, font));
        std::string h = item.hint();
        if (!h.empty())
            hint = std::max(hint, gfx::textWidth(gfx::cp850ToUtf8(h), font));
    }
    // A label of 60 with a hint of 40 gives 22 + 60 + 28 + 40 + 16 = 166, or 170 with the frame.
    // Without the hint 98 is raised to 120, giving 124.
    int width = kLabelLeft + label + (hint > 0 ? kHintGap + hint : 0) + kRightPad;
    return gfx::Size{std::max(width, kMinWidth) + 2 * kFrame, height + 2 * kFrame};
}

std::vector<gfx::Rect> pulldownItems(const MenuItems& items, int cx, int cy,
                                     const gfx::Font& font) {
    std::vector<gfx::Rect> rects;
    // With y up, the first row hangs from the top edge and each later one lies lower.
    int top = cy - kFrame;
    for (int i = 0; i < items.count(); ++i) {
        int h = rowHeight(items.at(i), font);
        rects.push_back(gfx::Rect{kFrame, top - h, cx - kFrame, top});
        top -= h;
    }
    return rects;
}

int itemAt(const std::vector<gfx::Rect>& rects, int x, int y) {
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].contains(x, y))
            return static_cast<int>(i);
    return -1;
}

} // namespace pm::menu::geometry
