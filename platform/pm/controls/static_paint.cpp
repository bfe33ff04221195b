/*
 * Draws a static control according to the kind in the low six bits of its style. paintStatic reads
 * style and colours, fills the background, then hands text, group boxes and icons to a helper and
 * draws rectangles and frames itself. The helpers rely on that background being there already. The
 * y axis points up, so yTop is the larger y of a rectangle.
 */
#include "controls/static_paint.h"

#include "controls/control_text.h"
#include "controls/static_icon.h"
#include "controls/system_icons.h"
#include "core/window_system.h"

#include <algorithm>
#include <optional>

namespace pm::dialogs {

namespace {

// An icon of the program's resources at its own size when it fits, else
// scaled down to fit; centred either way.
void paintIcon(HWND hwnd, gfx::Painter& p, const gfx::Rect& r) {
    auto icon = staticIcon(hwnd);
    if (!icon)
        return;
    // The 1.0 keeps small icons from being enlarged. A 64 × 32 icon in a 32 × 32 control gets
    // scale 0.5 and is drawn 32 × 16, starting 8 above the bottom. The divisions rely on
    // staticIcon returning no icon with a zero size.
    double scale = std::min({1.0, static_cast<double>(r.width()) / icon->width,
                             static_cast<double>(r.height()) / icon->height});
    int w = std::max(1, static_cast<int>(icon->width * scale + 0.5));
    int h = std::max(1, static_cast<int>(icon->height * scale + 0.5));
    int x = r.xLeft + (r.width() - w) / 2, y = r.yBottom + (r.height() - h) / 2;
    p.drawImage(icon->argb.data(), icon->width, icon->height, gfx::Rect{x, y, x + w, y + h});
}

void paintSystemIcon(HWND hwnd, gfx::Painter& p, const gfx::Rect& r) {
    auto id = resourceNumber(windowText(hwnd));
    // The range check comes before the cast, so the value is one of the SystemIcon constants;
    // other text leaves just the background.
    if (id && *id >= 1 && *id <= 4)
        drawSystemIcon(p, r, static_cast<SystemIcon>(*id));
}

void paintText(HWND hwnd, ULONG style, gfx::Painter& p, const gfx::Rect& r, gfx::Rgb fg) {
    bool grey = (style & DT_HALFTONE) || !WinIsWindowEnabled(hwnd);
    // The style also holds the kind and DT_HALFTONE, which became the grey colour above, so only
    // the layout bits are passed on.
    unsigned flags =
        style & (DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_MNEMONIC | DT_WORDBREAK);
    gfx::Font font = windowFont(hwnd, gfx::Font::defaultUi());
    p.drawTextInRect(displayText(windowText(hwnd)), r, flags, font,
                     grey ? gfx::colors::disabledText : fg);
}

void paintGroupBox(HWND hwnd, ULONG style, gfx::Painter& p, const gfx::Rect& r, gfx::Rgb bg) {
    gfx::Font font = windowFont(hwnd, gfx::Font::defaultUi());
    std::string text = displayText(windowText(hwnd));
    // The top line runs through the middle of the label: with font height 16 and yTop 100, lineY
    // is 92 and the label spans 84 to 100.
    int lineY = r.yTop - font.height() / 2;
    gfx::Rect box{r.xLeft, r.yBottom, r.xRight, lineY + 1};
    p.frameRect(box, gfx::colors::buttonShadow);
    p.frameRect(box.offset(1, -1), gfx::colors::buttonLight);
    if (text.empty())
        return;
    unsigned flags = style & DT_MNEMONIC;
    int width = gfx::textExtent(text, r.width(), flags, font).cx;
    gfx::Rect label{r.xLeft + 6, r.yTop - font.height(), r.xLeft + 10 + width, r.yTop};
    // Must follow the frames, as this fill cuts the gap in their top line. The label is 4 wider
    // than the text, which starts 2 in, so 2 stay free on each side.
    p.fillRect(label, bg);
    label.xLeft += 2;
    p.drawTextInRect(text, label, flags, font,
                     windowColor(hwnd, PP_FOREGROUNDCOLOR, gfx::colors::windowText));
}

} // namespace

void paintStatic(HWND hwnd, gfx::Painter& p, const gfx::Rect& r) {
    ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    gfx::Rgb bg = windowColor(hwnd, PP_BACKGROUNDCOLOR, gfx::colors::dialogBackground);
    gfx::Rgb fg = windowColor(hwnd, PP_FOREGROUNDCOLOR, gfx::colors::windowText);
    constexpr gfx::Rgb halftone = gfx::colors::buttonShadow;
    // Everything but the filled rectangles shows the background behind it,
    // which is the dialog's own unless the static sets one.
    p.fillRect(r, bg);
    switch (style & 0x3F) {
    case SS_TEXT:
        paintText(hwnd, style, p, r, fg);
        break;
    case SS_GROUPBOX:
        paintGroupBox(hwnd, style, p, r, bg);
        break;
    case SS_ICON:
        paintIcon(hwnd, p, r);
        break;
    case SS_SYSICON:
        paintSystemIcon(hwnd, p, r);
        break;
    case SS_FGNDRECT:
        p.fillRect(r, fg);
        break;
    case SS_HALFTONERECT:
        p.fillRect(r, halftone);
        break;
    case SS_BKGNDRECT:
        p.fillRect(r, gfx::colors::windowBackground);
        break;
    case SS_FGNDFRAME:
        p.frameRect(r, fg);
        break;
    case SS_HALFTONEFRAME:
        p.frameRect(r, halftone);
        break;
    case SS_BKGNDFRAME:
        p.frameRect(r, gfx::colors::windowBackground);
        break;
    default:
        break;
    }
}

} // namespace pm::dialogs
