/*
 * Lays the text out as a block as wide as the rectangle, places it by the vertical flags, then
 * paints its lines and the mnemonic's underline clipped to the rectangle.
 */
#include "gfx/painter_impl.h"
#include "gfx/text_block.h"

#include <pango/pangocairo.h>
#include <pmwin.h>

namespace gfx {

int Painter::drawTextInRect(std::string_view utf8, const Rect& r, unsigned flags, const Font& font,
                            Rgb color) {
    TextBlock block(utf8, r.width(), flags, font);
    int height = block.extent().cy;
    if (flags & DT_QUERYEXTENT || block.lines().empty())
        return height;

    int top = r.yTop;
    // With y upwards, a rectangle from 10 to 50 and a height of 20 put top at 30 for DT_BOTTOM and
    // at 40 for DT_VCENTER.
    if (flags & DT_BOTTOM)
        top = r.yBottom + height;
    else if (flags & DT_VCENTER)
        top = r.yTop - (r.height() - height) / 2;

    pushClip(r);
    cairo_t* cr = impl_->cr;
    impl_->setColor(color);
    for (const TextBlock::Line& line : block.lines()) {
        cairo_move_to(cr, impl_->cairoX(r.xLeft + line.x), impl_->cairoY(top - line.baseline));
        pango_cairo_show_layout_line(cr, line.line);
    }
    // Drops the current point cairo_move_to left, so that it does not join a later path.
    cairo_new_path(cr);
    int x0 = 0, x1 = 0, baseline = 0;
    if (block.mnemonic(x0, x1, baseline)) {
        // The top underline row lies underlineOffset rows below the baseline,
        // and window row b is the first one above baseline b.
        int below = top - baseline - font.underlineOffset();
        fillRect({r.xLeft + x0, below - font.underlineThickness() + 1, r.xLeft + x1, below + 1},
                 color);
    }
    popClip();
    return height;
}

} // namespace gfx
