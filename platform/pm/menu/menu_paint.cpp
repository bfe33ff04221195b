// Drawing of the menu bar and the pull-downs.
#include "menu/menu_geometry.h"
#include "menu/menu_window.h"

#include "core/paint_scope.h"
#include "core/window_system.h"

namespace pm::menu {

namespace {

namespace colors = gfx::colors;

constexpr gfx::Rgb kPulldownBackground = 0xF4F4F4;
constexpr gfx::Rgb kOutline = 0x404040;

gfx::Rgb textColor(const Item& item, bool hilited) {
    // Disabled wins over highlighted, so a greyed item keeps its grey text on the highlight.
    if (item.info.afAttribute & MIA_DISABLED)
        return colors::disabledText;
    return hilited ? colors::highlightText : colors::windowText;
}

void paintBar(MenuWindow& menu, gfx::Painter& p, const gfx::Rect& all, const gfx::Font& font) {
    p.fillRect(all, colors::menuBackground);
    // y grows upwards, so this is the bottom row of the bar; xRight is exclusive, hence the - 1.
    p.line(all.xLeft, 0, all.xRight - 1, 0, colors::buttonShadow);
    auto rects = menu.itemRects();
    for (int i = 0; i < menu.items().count(); ++i) {
        const Item& item = menu.items().at(i);
        const gfx::Rect& r = rects[static_cast<size_t>(i)];
        // A separator draws nothing in the bar but still has its entry in rects, which runs
        // parallel to the items.
        if (item.isSeparator())
            continue;
        bool hilited = i == menu.hilite();
        // The fill leaves out the item's lowest and highest pixel rows, so the shadow line along
        // the bottom of the bar is not painted over.
        if (hilited)
            p.fillRect(gfx::Rect{r.xLeft, r.yBottom + 1, r.xRight, r.yTop - 1},
                       colors::highlightBackground);
        p.drawTextInRect(gfx::cp850ToUtf8(item.label()), r, DT_CENTER | DT_VCENTER | DT_MNEMONIC,
                         font, textColor(item, hilited));
    }
}

void drawCheckMark(gfx::Painter& p, const gfx::Rect& r, gfx::Rgb color) {
    // In a row with xLeft 0 and y from 0 to 20, x is 6 and y is 9: a short stroke runs down from
    // (6, 10) to (8, 8), then a long one up to (13, 13).
    int x = r.xLeft + 6, y = (r.yBottom + r.yTop) / 2 - 1;
    p.line(x, y + 1, x + 2, y - 1, color, 2);
    p.line(x + 2, y - 1, x + 7, y + 4, color, 2);
}

void drawSubmenuArrow(gfx::Painter& p, const gfx::Rect& r, gfx::Rgb color) {
    int x = r.xRight - geometry::kRightPad + 4, y = (r.yBottom + r.yTop) / 2;
    // Four upright lines side by side, each shorter than the last: the first spans y - 3 to y + 3
    // and the fourth is the single point y, which makes a triangle pointing right.
    for (int i = 0; i < 4; ++i)
        p.line(x + i, y - 3 + i, x + i, y + 3 - i, color);
}

void paintRow(gfx::Painter& p, const Item& item, const gfx::Rect& r, bool hilited,
              const gfx::Font& font) {
    if (item.isSeparator()) {
        // A dark line with a white one just below it looks like an engraved groove. A row from 2
        // to 8 puts them at 5 and 4.
        int y = (r.yBottom + r.yTop) / 2;
        p.line(r.xLeft + 2, y, r.xRight - 3, y, colors::buttonShadow);
        p.line(r.xLeft + 2, y - 1, r.xRight - 3, y - 1, colors::white);
        return;
    }
    // Filled first, because the check mark, frame and texts are drawn on top.
    if (hilited)
        p.fillRect(r, colors::highlightBackground);
    gfx::Rgb color = textColor(item, hilited);
    if (item.info.afAttribute & MIA_CHECKED)
        drawCheckMark(p, r, color);
    if (item.info.afAttribute & MIA_FRAMED)
        p.frameRect(r, color);
    gfx::Rect text{r.xLeft + geometry::kLabelLeft, r.yBottom, r.xRight - geometry::kRightPad,
                   r.yTop};
    p.drawTextInRect(gfx::cp850ToUtf8(item.label()), text, DT_LEFT | DT_VCENTER | DT_MNEMONIC, font,
                     color);
    // The hint shares the label's rectangle but is aligned to its right edge. It is drawn without
    // DT_MNEMONIC, so no mnemonic is underlined in it.
    std::string hint = item.hint();
    if (!hint.empty())
        p.drawTextInRect(gfx::cp850ToUtf8(hint), text, DT_RIGHT | DT_VCENTER, font, color);
    if (item.hasSubmenu())
        drawSubmenuArrow(p, r, color);
}

void paintPulldown(MenuWindow& menu, gfx::Painter& p, const gfx::Rect& all, const gfx::Font& font) {
    p.fillRect(all, kPulldownBackground);
    p.frameRect(all, kOutline);
    // One pixel in from each edge, so the bevel lies inside the outline just drawn.
    p.bevel(gfx::Rect{all.xLeft + 1, all.yBottom + 1, all.xRight - 1, all.yTop - 1}, true);
    auto rects = menu.itemRects();
    for (int i = 0; i < menu.items().count(); ++i)
        paintRow(p, menu.items().at(i), rects[static_cast<size_t>(i)], i == menu.hilite(), font);
}

} // namespace

void paintMenu(MenuWindow& menu) {
    gfx::Font font = menu.font();
    RECTL all{};
    WinQueryWindowRect(menu.hwnd(), &all);
    PaintScope paint(menu.hwnd());
    // Without a painter nothing is drawn.
    if (gfx::Painter* p = paint.painter()) {
        gfx::Rect r{all.xLeft, all.yBottom, all.xRight, all.yTop};
        if (menu.isBar())
            paintBar(menu, *p, r, font);
        else
            paintPulldown(menu, *p, r, font);
    }
}

} // namespace pm::menu
