#include "gfx/font_name.h"
#include "gfx/gfx.h"
#include "gfx/layout.h"
#include "gfx/text_context.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace gfx {

struct Font::Impl {
    explicit Impl(std::string_view fontName);
    ~Impl() { pango_font_description_free(description); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    std::string name;
    PangoFontDescription* description;
    int ascent = 0;
    int descent = 0;
    int height = 0;
    int averageCharWidth = 0;
    int maxCharWidth = 0;
    int underlineOffset = 1;
    int underlineThickness = 1;
    bool monospace = false;
    // What fontconfig actually chose for the description.
    std::string loadedFamily;
    bool loadedBold = false;
    bool loadedItalic = false;
};

namespace {

PangoFontDescription* describe(const FontRequest& request) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, request.family.c_str());
    pango_font_description_set_size(d, request.points * PANGO_SCALE);
    pango_font_description_set_weight(d, request.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, request.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
}

int widthOf(const char* text, PangoFontDescription* d) {
    PangoLayout* layout = pango_layout_new(threadTextContext());
    pango_layout_set_font_description(layout, d);
    pango_layout_set_text(layout, text, -1);
    int w = 0;
    pango_layout_get_pixel_size(layout, &w, nullptr);
    g_object_unref(layout);
    return w;
}

} // namespace

Font::Impl::Impl(std::string_view fontName)
    : name(fontName), description(describe(parseFontName(fontName))) {
    PangoFontMetrics* m = pango_context_get_metrics(threadTextContext(), description, nullptr);
    ascent = std::max(1, PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(m)));
    descent = std::max(0, PANGO_PIXELS_CEIL(pango_font_metrics_get_descent(m)));
    height = std::max(ascent + descent, PANGO_PIXELS_CEIL(pango_font_metrics_get_height(m)));
    averageCharWidth = std::max(1, toPixels(pango_font_metrics_get_approximate_char_width(m)));
    // At least one clear row under the baseline, or the line would merge with
    // the flat bottoms of letters such as E at small sizes.
    underlineOffset = std::max(2, toPixels(-pango_font_metrics_get_underline_position(m)));
    underlineThickness = std::max(1, toPixels(pango_font_metrics_get_underline_thickness(m)));
    underlineOffset = std::min(underlineOffset, std::max(1, descent - underlineThickness + 1));
    pango_font_metrics_unref(m);

    int narrow = widthOf("i", description);
    for (const char* wide : {"W", "M", "@", "m", "%"})
        maxCharWidth = std::max(maxCharWidth, widthOf(wide, description));
    monospace = narrow == maxCharWidth;

    if (PangoFont* font = pango_context_load_font(threadTextContext(), description)) {
        PangoFontDescription* loaded = pango_font_describe(font);
        if (const char* family = pango_font_description_get_family(loaded))
            loadedFamily = family;
        loadedBold = pango_font_description_get_weight(loaded) >= PANGO_WEIGHT_BOLD;
        loadedItalic = pango_font_description_get_style(loaded) != PANGO_STYLE_NORMAL;
        pango_font_description_free(loaded);
        g_object_unref(font);
    }
}

Font::Font() = default;
Font::Font(const Font&) = default;
Font& Font::operator=(const Font&) = default;
Font::~Font() = default;

Font Font::fromName(std::string_view pmFontNameSize) {
    // Fonts are immutable once measured, so one per name serves every thread.
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Impl>, std::less<>> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(pmFontNameSize);
    if (it == cache.end())
        it =
            cache.emplace(std::string(pmFontNameSize), std::make_shared<const Impl>(pmFontNameSize))
                .first;
    Font font;
    font.impl_ = it->second;
    return font;
}

Font Font::defaultUi() {
    return fromName("9.WarpSans");
}
Font Font::monospace() {
    return fromName("10.System VIO");
}

void prepareDefaultFonts() {
    Surface scratch(32, 16);
    Painter painter(scratch, 0, 0, Rect{0, 0, 32, 16});
    for (const Font& font : {Font::defaultUi(), Font::monospace()})
        painter.drawText("Ag", 0, 4, font, 0);
}

const std::string& Font::name() const {
    return impl_->name;
}
int Font::ascent() const {
    return impl_->ascent;
}
int Font::descent() const {
    return impl_->descent;
}
int Font::height() const {
    return impl_->height;
}
int Font::averageCharWidth() const {
    return impl_->averageCharWidth;
}
int Font::maxCharWidth() const {
    return impl_->maxCharWidth;
}
bool Font::isMonospace() const {
    return impl_->monospace;
}
int Font::underlineOffset() const {
    return impl_->underlineOffset;
}
int Font::underlineThickness() const {
    return impl_->underlineThickness;
}
void* Font::pangoDescription() const {
    return impl_->description;
}

const std::string& Font::familyName() const {
    return impl_->loadedFamily;
}
bool Font::isBold() const {
    return impl_->loadedBold;
}
bool Font::isItalic() const {
    return impl_->loadedItalic;
}
int Font::points() const {
    return pango_font_description_get_size(impl_->description) / PANGO_SCALE;
}

} // namespace gfx
