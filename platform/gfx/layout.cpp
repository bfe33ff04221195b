#include "gfx/layout.h"
#include "base/utf8.h"
#include "gfx/text_context.h"

#include <string>

namespace gfx {

namespace {

// Pango rejects or rewrites malformed text, which would shift every index
// after the fault; a same-length replacement keeps them aligned.
std::string sanitized(std::string_view utf8) {
    std::string out(utf8);
    std::size_t i = 0;
    while (i < out.size()) {
        std::size_t len =
            out[i] == '\0' ? 0 : base::validUtf8Length(std::string_view(out).substr(i));
        if (len == 0) {
            out[i] = '?';
            len = 1;
        }
        i += len;
    }
    return out;
}

} // namespace

LayoutPtr makeLayout(std::string_view utf8, const Font& font) {
    LayoutPtr layout(pango_layout_new(threadTextContext()));
    pango_layout_set_font_description(
        layout.get(), static_cast<const PangoFontDescription*>(font.pangoDescription()));
    // Callers hand in one line; a stray line separator must not start a new one.
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    if (g_utf8_validate(utf8.data(), static_cast<gssize>(utf8.size()), nullptr)) {
        pango_layout_set_text(layout.get(), utf8.data(), static_cast<int>(utf8.size()));
    } else {
        std::string clean = sanitized(utf8);
        pango_layout_set_text(layout.get(), clean.data(), static_cast<int>(clean.size()));
    }
    return layout;
}

} // namespace gfx
