/*
 * Draws shaped text lines, whole or as a highlighted range. Both whole-line calls end in
 * drawTextLine, and the range version reuses it under a clip for each visible piece.
 */
#include "gfx/painter_impl.h"
#include "gfx/text_line_impl.h"

#include <algorithm>
#include <pango/pangocairo.h>

namespace gfx {

void Painter::drawText(std::string_view utf8, int x, int yBaseline, const Font& font, Rgb color) {
    drawTextLine(TextLine(utf8, font), x, yBaseline, color);
}

void Painter::drawTextLine(const TextLine& line, int x, int yBaseline, Rgb color) {
    cairo_t* cr = impl_->cr;
    impl_->setColor(color);
    cairo_move_to(cr, impl_->cairoX(x), impl_->cairoY(yBaseline));
    pango_cairo_show_layout_line(cr, line.impl_->line());
    // Drops the current point set by the move, so no path is left for the next drawing call.
    cairo_new_path(cr);
}

void Painter::drawTextLineRange(const TextLine& line, int x, int yBaseline, int from, int to,
                                Rgb fg, Rgb bg, int lineTop, int lineBottom) {
    from = line.snapToCharacter(from);
    to = line.snapToCharacter(to);
    if (from >= to || lineTop <= lineBottom)
        return;
    // A range of logical text can be several pieces on screen in mixed
    // direction text; Pango knows where they are.
    int* ranges = nullptr;
    int count = 0;
    // Pango allocates the array of start and end pairs, freed below.
    pango_layout_line_get_x_ranges(line.impl_->line(), from, to, &ranges, &count);
    for (int i = 0; i < count; ++i) {
        Rect piece{x + toPixels(ranges[2 * i]), lineBottom, x + toPixels(ranges[2 * i + 1]),
                   lineTop};
        if (piece.empty())
            continue;
        fillRect(piece, bg);
        // The whole line is redrawn and clipped, so glyphs keep their shaping and position at the
        // range's edges.
        pushClip(piece);
        drawTextLine(line, x, yBaseline, fg);
        popClip();
    }
    g_free(ranges);
}

} // namespace gfx
