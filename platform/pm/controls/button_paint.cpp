/*
 * Draws a button from its window style, its ButtonState and a Look gathered afresh from the window
 * at each paint. paintButton sends check and radio kinds to paintCheck, which places a mark beside
 * the text, and all others to paintPush, which draws a bevelled face. Nothing here changes the
 * button's state. Rectangles have y growing upward, with the right and top edges exclusive.
 */
#include "controls/button_paint.h"

#include "controls/control_text.h"
#include "controls/icon_canvas.h"
#include "core/window_system.h"

#include <algorithm>

namespace pm::dialogs {

namespace {

constexpr int kMarkSize = 13;

// The dotted focus rectangle.
void focusRect(gfx::Painter& p, const gfx::Rect& r) {
    // Every second pixel is set: a width of 5 from x = 0 gives dots at 0, 2 and 4. The far edges
    // lie one pixel inside, as xRight and yTop are exclusive.
    for (int x = r.xLeft; x < r.xRight; x += 2) {
        p.fillRect({x, r.yBottom, x + 1, r.yBottom + 1}, gfx::colors::black);
        p.fillRect({x, r.yTop - 1, x + 1, r.yTop}, gfx::colors::black);
    }
    for (int y = r.yBottom; y < r.yTop; y += 2) {
        p.fillRect({r.xLeft, y, r.xLeft + 1, y + 1}, gfx::colors::black);
        p.fillRect({r.xRight - 1, y, r.xRight, y + 1}, gfx::colors::black);
    }
}

struct Look {
    std::string text;
    gfx::Font font = gfx::Font::defaultUi();
    gfx::Rgb color = gfx::colors::windowText;
    gfx::Rgb background = gfx::colors::dialogBackground;
    bool focused = false;
};

Look lookOf(HWND hwnd) {
    Look l;
    l.text = displayText(windowText(hwnd));
    l.font = windowFont(hwnd, gfx::Font::defaultUi());
    // Being disabled overrides a foreground colour set on the window.
    l.color = WinIsWindowEnabled(hwnd)
                  ? windowColor(hwnd, PP_FOREGROUNDCOLOR, gfx::colors::windowText)
                  : gfx::colors::disabledText;
    l.background = windowColor(hwnd, PP_BACKGROUNDCOLOR, gfx::colors::dialogBackground);
    l.focused = WinQueryFocus(HWND_DESKTOP) == hwnd;
    return l;
}

void paintPush(ULONG style, const ButtonState& st, const Look& l, gfx::Painter& p, gfx::Rect r) {
    p.fillRect(r, l.background);
    if (style & BS_DEFAULT) {
        // The default button carries a dark outline around its bevel.
        p.frameRect(r, gfx::colors::black);
        // Shrinks the area by one pixel on each side so that the face and bevel don't cover the
        // outline.
        r = {r.xLeft + 1, r.yBottom + 1, r.xRight - 1, r.yTop - 1};
    }
    p.fillRect(r, gfx::colors::buttonFace);
    if (!(style & BS_NOBORDER))
        p.bevel(r, !st.pressed, 2);
    gfx::Rect inner{r.xLeft + 3, r.yBottom + 3, r.xRight - 3, r.yTop - 3};
    // A pressed button shifts its text one pixel right and down, y growing upward. The focus
    // rectangle keeps to the unshifted area.
    gfx::Rect textArea = st.pressed ? inner.offset(1, -1) : inner;
    p.drawTextInRect(l.text, textArea, DT_CENTER | DT_VCENTER | DT_MNEMONIC, l.font, l.color);
    if (l.focused)
        focusRect(p, inner);
}

void paintMark(ULONG kind, const ButtonState& st, gfx::Painter& p, const gfx::Rect& box) {
    bool radio = isRadioKind(kind);
    IconCanvas c(kMarkSize, p.scale());
    double mid = kMarkSize / 2.0;
    if (radio) {
        c.fillCircle(mid, mid, mid, gfx::colors::buttonShadow);
        // The inner disc has radius 6.5 - 1.2 = 5.3, which leaves a ring 1.2 wide of the shadow
        // disc beneath.
        c.fillCircle(mid, mid, mid - 1.2,
                     st.pressed ? gfx::colors::buttonFace : gfx::colors::white);
        if (st.check)
            c.fillCircle(mid, mid, 2.6, gfx::colors::black);
    } else {
        // Only state 1 gets a tick, two strokes meeting at (5.5, 9.5). State 2 shows as a grey box
        // instead.
        if (st.check == 1) {
            c.strokeLine(3, 6.5, 5.5, 9.5, 1.8, gfx::colors::black);
            c.strokeLine(5.5, 9.5, 10, 3.5, 1.8, gfx::colors::black);
        }
    }
    // The box goes straight to the painter and must come before drawImage, or its fill would cover
    // the tick. A radio button has no box, only the circles on the canvas.
    if (!radio) {
        p.fillRect(box, st.check == 2 || st.pressed ? gfx::colors::buttonFace : gfx::colors::white);
        p.bevel(box, false, 1);
    }
    p.drawImage(c.argb().data(), c.pixels(), c.pixels(), box);
}

void paintCheck(ULONG style, const ButtonState& st, const Look& l, gfx::Painter& p,
                const gfx::Rect& r) {
    p.fillRect(r, l.background);
    // Centres the mark vertically: a height of 20 gives (20 - 13) / 2 = 3, so it spans 3 to 16.
    int y = r.yBottom + (r.height() - kMarkSize) / 2;
    paintMark(buttonKind(style), st, p, {r.xLeft, y, r.xLeft + kMarkSize, y + kMarkSize});
    gfx::Rect textArea{r.xLeft + kMarkSize + 6, r.yBottom, r.xRight, r.yTop};
    p.drawTextInRect(l.text, textArea, DT_LEFT | DT_VCENTER | DT_MNEMONIC, l.font, l.color);
    if (l.focused) {
        gfx::Size ext = gfx::textExtent(l.text, textArea.width(), DT_MNEMONIC, l.font);
        // Fits the rectangle around the centred text. With yBottom 0, height 20 and text height
        // 14, top is 17 + 1 = 18 and the bottom 18 - 14 - 2 = 2, one pixel clear of the text at 3
        // to 17. The right edge is held within the control.
        int top = r.yBottom + (r.height() + ext.cy) / 2 + 1;
        focusRect(p, {textArea.xLeft - 2, top - ext.cy - 2,
                      std::min(r.xRight, textArea.xLeft + ext.cx + 2), top});
    }
}

} // namespace

void paintButton(HWND hwnd, const ButtonState& st, gfx::Painter& p, const gfx::Rect& r) {
    ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    Look look = lookOf(hwnd);
    ULONG kind = buttonKind(style);
    if (isCheckKind(kind) || isRadioKind(kind))
        paintCheck(style, st, look, p, r);
    else
        paintPush(style, st, look, p, r);
}

} // namespace pm::dialogs
