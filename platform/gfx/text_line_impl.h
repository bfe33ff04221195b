// TextLine's layout, shared with the painter that draws it.
#pragma once

#include "gfx/gfx.h"
#include "gfx/layout.h"

namespace gfx {

struct TextLine::Impl {
    Impl(std::string_view utf8, const Font& font) : text(utf8), layout(makeLayout(utf8, font)) {}

    PangoLayoutLine* line() const { return pango_layout_get_line_readonly(layout.get(), 0); }

    std::string text;
    LayoutPtr layout;
};

} // namespace gfx
