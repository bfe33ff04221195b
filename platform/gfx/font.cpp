/*
 * Turns a font name into a Pango description and a set of pixel measurements, and shares one such
 * result per name across the process. fromName looks in its cache, then among the facts kept from
 * before, and measures through the calling thread's text context when both come up empty. The
 * accessors just read that shared result, so a Font is cheap to copy.
 */
#include "gfx/font_facts.h"
#include "gfx/font_name.h"
#include "gfx/gfx.h"
#include "gfx/kept_font_facts.h"
#include "gfx/layout.h"
#include "gfx/text_context.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace gfx {

struct Font::Impl {
    // Measures the font on the calling thread.
    explicit Impl(std::string_view fontName);
    // Takes facts measured before, by another thread or an earlier run.
    Impl(std::string_view fontName, const FontFacts& kept);
    // Each Impl frees its own description, which is why copying is deleted: two copies would free
    // it twice.
    ~Impl() { pango_font_description_free(description); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    std::string name;
    // Has to stay declared above facts: members are initialised in this order, and the measuring
    // constructor passes description to measureDescription.
    PangoFontDescription* description;
    FontFacts facts;
    // False when the facts were handed in, which lets prepareDefaultFonts see that no measuring
    // was needed.
    bool measuredHere = true;
};

namespace {

PangoFontDescription* describe(const FontRequest& request) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, request.family.c_str());
    // Pango counts sizes in 1/PANGO_SCALE of a point, 1024 to the point, so 9 points become 9216;
    // points() divides this back.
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

FontFacts measureDescription(PangoFontDescription* description) {
    FontFacts f;
    PangoFontMetrics* m = pango_context_get_metrics(threadTextContext(), description, nullptr);
    f.ascent = std::max(1, PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(m)));
    f.descent = std::max(0, PANGO_PIXELS_CEIL(pango_font_metrics_get_descent(m)));
    // A font may report a line height smaller than its ascent and descent together; the larger one
    // wins so that lines do not overlap.
    f.height = std::max(f.ascent + f.descent, PANGO_PIXELS_CEIL(pango_font_metrics_get_height(m)));
    f.averageCharWidth = std::max(1, toPixels(pango_font_metrics_get_approximate_char_width(m)));
    // At least one clear row under the baseline, or the line would merge with
    // the flat bottoms of letters such as E at small sizes.
    f.underlineOffset = std::max(2, toPixels(-pango_font_metrics_get_underline_position(m)));
    f.underlineThickness = std::max(1, toPixels(pango_font_metrics_get_underline_thickness(m)));
    // Keeps the whole underline within the descent where it fits, even if that undoes the minimum
    // of 2. Descent 3 and thickness 1 cap the offset at 3; descent 2 and thickness 2 cap it at 1,
    // which fills rows 1 and 2.
    f.underlineOffset =
        std::min(f.underlineOffset, std::max(1, f.descent - f.underlineThickness + 1));
    pango_font_metrics_unref(m);

    int narrow = widthOf("i", description);
    for (const char* wide : {"W", "M", "@", "m", "%"})
        f.maxCharWidth = std::max(f.maxCharWidth, widthOf(wide, description));
    // An "i" as wide as the widest of the probes is taken to mean one width for all: 8 and 8 is
    // monospace, 3 and 11 is not.
    f.monospace = narrow == f.maxCharWidth;

    // Asks the loaded font itself, since the family found can differ from the one requested. If
    // none loads, the loaded fields keep their defaults.
    if (PangoFont* font = pango_context_load_font(threadTextContext(), description)) {
        PangoFontDescription* loaded = pango_font_describe(font);
        if (const char* family = pango_font_description_get_family(loaded))
            f.loadedFamily = family;
        f.loadedBold = pango_font_description_get_weight(loaded) >= PANGO_WEIGHT_BOLD;
        f.loadedItalic = pango_font_description_get_style(loaded) != PANGO_STYLE_NORMAL;
        pango_font_description_free(loaded);
        g_object_unref(font);
    }
    return f;
}

} // namespace

FontFacts measureFont(std::string_view fontName) {
    PangoFontDescription* description = describe(parseFontName(fontName));
    FontFacts facts = measureDescription(description);
    pango_font_description_free(description);
    return facts;
}

Font::Impl::Impl(std::string_view fontName)
    : name(fontName), description(describe(parseFontName(fontName))),
      facts(measureDescription(description)) {}

Font::Impl::Impl(std::string_view fontName, const FontFacts& kept)
    : name(fontName), description(describe(parseFontName(fontName))), facts(kept),
      measuredHere(false) {}

// Leaves impl_ null; fromName fills it before handing the Font out, so the accessors use it
// unchecked.
Font::Font() = default;
Font::Font(const Font&) = default;
Font& Font::operator=(const Font&) = default;
Font::~Font() = default;

Font Font::fromName(std::string_view pmFontNameSize) {
    // Fonts are immutable once measured, so one per name serves every thread.
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Impl>, std::less<>> cache;
    // Held through the measuring as well, so two threads asking for one new name measure it once;
    // a request for another name waits meanwhile.
    std::lock_guard lock(mutex);
    // The key is the name as spelled: "9.WarpSans" and "9.warpsans" get an entry each.
    auto it = cache.find(pmFontNameSize);
    if (it == cache.end()) {
        std::shared_ptr<const Impl> impl;
        if (auto kept = findKeptFontFacts(pmFontNameSize)) {
            impl = std::make_shared<const Impl>(pmFontNameSize, *kept);
            checkKeptFontFacts(pmFontNameSize);
        } else {
            impl = std::make_shared<const Impl>(pmFontNameSize);
            keepFontFacts(pmFontNameSize, impl->facts);
        }
        it = cache.emplace(std::string(pmFontNameSize), std::move(impl)).first;
    }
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
    Font fonts[] = {Font::defaultUi(), Font::monospace()};
    // Facts kept from an earlier run need no fontconfig here. Making the
    // text context still starts fontconfig's set-up on Pango's own thread,
    // so that it runs beside the rest of the start instead of before the
    // first paint.
    if (std::none_of(std::begin(fonts), std::end(fonts),
                     [](const Font& f) { return f.impl_->measuredHere; })) {
        threadTextContext();
        return;
    }
    // One measured font is enough to get here, and then both are drawn.
    Surface scratch(32, 16);
    Painter painter(scratch, 0, 0, Rect{0, 0, 32, 16});
    for (const Font& font : fonts)
        painter.drawText("Ag", 0, 4, font, 0);
}

const std::string& Font::name() const {
    return impl_->name;
}
int Font::ascent() const {
    return impl_->facts.ascent;
}
int Font::descent() const {
    return impl_->facts.descent;
}
int Font::height() const {
    return impl_->facts.height;
}
int Font::averageCharWidth() const {
    return impl_->facts.averageCharWidth;
}
int Font::maxCharWidth() const {
    return impl_->facts.maxCharWidth;
}
bool Font::isMonospace() const {
    return impl_->facts.monospace;
}
int Font::underlineOffset() const {
    return impl_->facts.underlineOffset;
}
int Font::underlineThickness() const {
    return impl_->facts.underlineThickness;
}
void* Font::pangoDescription() const {
    return impl_->description;
}

const std::string& Font::familyName() const {
    return impl_->facts.loadedFamily;
}
bool Font::isBold() const {
    return impl_->facts.loadedBold;
}
bool Font::isItalic() const {
    return impl_->facts.loadedItalic;
}
int Font::points() const {
    return pango_font_description_get_size(impl_->description) / PANGO_SCALE;
}

} // namespace gfx
