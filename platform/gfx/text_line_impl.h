// TextLine's layout, shared with the painter that draws it.
#pragma once

#include "gfx/gfx.h"
#include "gfx/layout.h"

namespace gfx {

// The layout is made when first asked for: an empty line is answered without
// one, so that an empty field can be laid out before the fonts are loaded.
struct TextLine::Impl {
    Impl(std::string_view utf8, const Font& font, std::vector<TextEmphasis> emphasis)
        : text(utf8), font(font), emphasis(std::move(emphasis)) {}

    PangoLayout* layout() const {
        if (!laidOut) {
            laidOut = makeLayout(text, font);
            if (!emphasis.empty())
                emphasize(laidOut.get());
        }
        return laidOut.get();
    }
    PangoLayoutLine* line() const { return pango_layout_get_line_readonly(layout(), 0); }

    void emphasize(PangoLayout* layout) const;

    std::string text;
    Font font;
    std::vector<TextEmphasis> emphasis;
    mutable LayoutPtr laidOut;
};

} // namespace gfx
