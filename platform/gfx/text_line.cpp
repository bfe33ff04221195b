/*
 * Measures one line of text and converts between byte indexes and x positions, for placing a caret
 * or finding the character under the mouse. Each query takes Pango's answer from the layout that
 * Impl makes once and keeps, and returns 0 for empty text before touching it. Indexes are UTF-8
 * byte offsets, and x is in whole pixels from the line's start.
 */
#include "base/utf8.h"
#include "gfx/text_line_impl.h"

#include <algorithm>

namespace gfx {

TextLine::TextLine(std::string_view utf8, const Font& font, std::vector<TextEmphasis> emphasis)
    : impl_(std::make_unique<Impl>(utf8, font, std::move(emphasis))) {}
// Defaulted here, where Impl is a complete type, because destroying it needs its definition.
TextLine::~TextLine() = default;
TextLine::TextLine(TextLine&&) noexcept = default;
TextLine& TextLine::operator=(TextLine&&) noexcept = default;

void TextLine::Impl::emphasize(PangoLayout* layout) const {
    PangoAttrList* list = pango_attr_list_new();
    auto add = [&](PangoAttribute* attr, const TextEmphasis& e) {
        // Pango counts attribute ranges in bytes; a range of 2 to 99 on a 3-byte text becomes 2 to
        // 3. The list takes ownership of attr.
        attr->start_index =
            static_cast<guint>(std::clamp(e.from, 0, static_cast<int>(text.size())));
        attr->end_index = static_cast<guint>(std::clamp(e.to, 0, static_cast<int>(text.size())));
        pango_attr_list_insert(list, attr);
    };
    for (const TextEmphasis& e : emphasis) {
        if (e.bold)
            add(pango_attr_weight_new(PANGO_WEIGHT_BOLD), e);
        if (e.underline)
            add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), e);
    }
    pango_layout_set_attributes(layout, list);
    // The layout keeps its own reference to the list.
    pango_attr_list_unref(list);
}

const std::string& TextLine::text() const {
    return impl_->text;
}

int TextLine::width() const {
    if (impl_->text.empty())
        return 0;
    PangoRectangle logical;
    // The logical rectangle counts advances rather than ink, so spaces at the end add to the
    // width.
    pango_layout_line_get_extents(impl_->line(), nullptr, &logical);
    return toPixels(logical.width);
}

int TextLine::snapToCharacter(int byteIndex) const {
    const std::string& s = impl_->text;
    std::size_t index =
        static_cast<std::size_t>(std::clamp(byteIndex, 0, static_cast<int>(s.size())));
    return static_cast<int>(base::snapToChar(s, index));
}

int TextLine::xOfIndex(int byteIndex) const {
    if (impl_->text.empty())
        return 0;
    int x = 0;
    // FALSE asks for the character's leading edge, where a caret before it stands.
    pango_layout_line_index_to_x(impl_->line(), snapToCharacter(byteIndex), FALSE, &x);
    return toPixels(x);
}

int TextLine::indexAtX(int x) const {
    if (impl_->text.empty())
        return 0;
    int index = 0, trailing = 0;
    pango_layout_line_x_to_index(impl_->line(), x * PANGO_SCALE, &index, &trailing);
    // trailing counts the characters of the cluster to step over when x lies
    // in its second half.
    const char* start = pango_layout_get_text(impl_->layout());
    // For a two-byte character at index 0, x in its second half gives trailing 1 and so byte 2; in
    // its first half, byte 0.
    const char* caret = g_utf8_offset_to_pointer(start + index, trailing);
    return std::min(static_cast<int>(caret - start), static_cast<int>(impl_->text.size()));
}

int textWidth(std::string_view utf8, const Font& font) {
    return TextLine(utf8, font).width();
}

} // namespace gfx
