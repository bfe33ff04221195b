/*
 * Measures the text and the labels first, derives the box size from them, and then places the
 * parts from the bottom up: margin, button row, gap, content, margin. Widths and heights come from
 * the same font, so the box grows with it.
 */
#include "dialogs/message_box/message_box_geometry.h"

#include "pmwin.h"

#include <algorithm>

namespace pm::dialogs {

namespace {

constexpr int kMargin = 14;
constexpr int kIconSize = 32;
constexpr int kIconGap = 14;
constexpr int kButtonGap = 8;
constexpr int kTextToButtons = 16;
constexpr int kMinWidth = 220;

} // namespace

MessageBoxGeometry messageBoxGeometry(const std::string& utf8Text, bool withIcon,
                                      const std::vector<std::string>& buttonLabels,
                                      const gfx::Font& font) {
    MessageBoxGeometry g;
    int wrapWidth = font.averageCharWidth() * 60;
    gfx::Size text = gfx::textExtent(utf8Text, wrapWidth, DT_WORDBREAK, font);
    // A little slack, so the static wraps the text exactly where it was measured.
    int textCx = std::max(text.cx + 2, 1);
    // Empty text still gets the height of one line.
    int textCy = std::max(text.cy, font.height());

    int buttonCy = font.height() + 12;
    std::vector<int> widths;
    int rowCx = 0;
    for (const std::string& label : buttonLabels) {
        // Twelve average characters is the least width, so short labels such as OK and Cancel
        // usually get buttons of equal size.
        int w = std::max(font.averageCharWidth() * 12,
                         gfx::textExtent(label, 1000, DT_MNEMONIC, font).cx + 28);
        widths.push_back(w);
        rowCx += w;
    }
    // The test for zero keeps the unsigned size() - 1 from wrapping when there are no labels.
    rowCx += kButtonGap * static_cast<int>(widths.size() > 0 ? widths.size() - 1 : 0);

    int contentCx = textCx + (withIcon ? kIconSize + kIconGap : 0);
    int contentCy = std::max(textCy, withIcon ? kIconSize : 0);
    // kMinWidth includes the margins, so they come off before the comparison and go back on after
    // it: 220 - 28 = 192 inside, 220 in all.
    g.cx = std::max({contentCx, rowCx, kMinWidth - 2 * kMargin}) + 2 * kMargin;
    g.cy = kMargin + buttonCy + kTextToButtons + contentCy + kMargin;

    int contentBottom = kMargin + buttonCy + kTextToButtons;
    int contentTop = contentBottom + contentCy;
    int x = kMargin;
    if (withIcon) {
        g.icon = {x, contentTop - kIconSize, x + kIconSize, contentTop};
        x += kIconSize + kIconGap;
    }
    // Text next to an icon is centred on it when it is shorter.
    int textTop = contentTop - (contentCy - textCy) / 2;
    g.text = {x, textTop - textCy, x + textCx, textTop};

    // Never less than kMargin, because g.cx is at least rowCx plus both margins.
    int bx = (g.cx - rowCx) / 2;
    for (int w : widths) {
        g.buttons.push_back({bx, kMargin, bx + w, kMargin + buttonCy});
        bx += w + kButtonGap;
    }
    return g;
}

} // namespace pm::dialogs
