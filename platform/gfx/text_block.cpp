/*
 * Lays text out once with Pango and keeps, for each line, its aligned x and its baseline. The
 * constructor does all the work: it strips the mnemonic marker if asked, wraps, aligns and
 * measures. The stored line pointers belong to layout_, so they are good only while it lives and
 * stays unchanged. mnemonic() goes back to that layout to turn the remembered byte index into
 * pixels.
 */
#include "gfx/text_block.h"
#include "gfx/mnemonic.h"

#include <algorithm>
#include <pmwin.h>

namespace gfx {

TextBlock::TextBlock(std::string_view utf8, int width, unsigned flags, const Font& font) {
    MnemonicText parsed;
    if (flags & DT_MNEMONIC)
        parsed = stripMnemonic(utf8);
    else
        parsed.text = std::string(utf8);
    mnemonicIndex_ = parsed.index;

    layout_ = makeLayout(parsed.text, font);
    PangoLayout* layout = layout_.get();
    pango_layout_set_single_paragraph_mode(layout, FALSE);
    if (flags & DT_WORDBREAK) {
        // Pango takes a negative width as no wrapping, so a width of 0 or less wraps at one pixel
        // instead.
        pango_layout_set_width(layout, std::max(1, width) * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    // Empty text gets no entry in lines_, so mnemonic() finds no line and answers false.
    if (parsed.text.empty())
        return;

    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle logical;
        pango_layout_line_get_extents(line, nullptr, &logical);
        int lineWidth = toPixels(logical.width);
        int x = 0;
        // In a width of 100, a line of 60 starts at 20 centred and at 40 right-aligned; a line of
        // 140 starts at -20 or -40 and overhangs.
        if (flags & DT_CENTER)
            x = (width - lineWidth) / 2;
        else if (flags & DT_RIGHT)
            x = width - lineWidth;
        lines_.push_back({line, x, toPixels(pango_layout_iter_get_baseline(iter))});
        extent_.cx = std::max(extent_.cx, lineWidth);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);

    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    extent_.cy = toPixels(logical.height);
}

bool TextBlock::mnemonic(int& x0, int& x1, int& baseline) const {
    if (mnemonicIndex_ < 0)
        return false;
    int lineNo = 0, start = 0, end = 0;
    pango_layout_index_to_line_x(layout_.get(), mnemonicIndex_, FALSE, &lineNo, &start);
    pango_layout_index_to_line_x(layout_.get(), mnemonicIndex_, TRUE, nullptr, &end);
    if (lineNo < 0 || lineNo >= static_cast<int>(lines_.size()))
        return false;
    const Line& line = lines_[lineNo];
    // In right-to-left text the trailing edge lies left of the leading one, hence min and max.
    x0 = line.x + toPixels(std::min(start, end));
    x1 = line.x + toPixels(std::max(start, end));
    baseline = line.baseline;
    return x1 > x0;
}

Size textExtent(std::string_view utf8, int width, unsigned flags, const Font& font) {
    return TextBlock(utf8, width, flags, font).extent();
}

} // namespace gfx
