// Text laid out for a rectangle: lines broken at line feeds (and at words
// with DT_WORDBREAK), each aligned horizontally, and the mnemonic marked.
#pragma once

#include "gfx/gfx.h"
#include "gfx/layout.h"

#include <vector>

namespace gfx {

class TextBlock {
public:
    struct Line {
        PangoLayoutLine* line;
        int x;        // from the block's left edge
        int baseline; // from the block's top edge, downwards
    };

    // width is the rectangle's; lines are aligned in it.
    TextBlock(std::string_view utf8, int width, unsigned flags, const Font& font);

    const std::vector<Line>& lines() const { return lines_; }
    Size extent() const { return extent_; }
    // The mnemonic's extent on its line: x range from the block's left edge
    // and that line's baseline; empty if there is none.
    bool mnemonic(int& x0, int& x1, int& baseline) const;

private:
    LayoutPtr layout_;
    std::vector<Line> lines_;
    Size extent_;
    int mnemonicIndex_ = -1;
};

} // namespace gfx
