#include "gfx/text_context.h"

#include <pango/pangocairo.h>

namespace gfx {

namespace {

class ThreadTextContext {
public:
    ThreadTextContext()
        : fontMap_(pango_cairo_font_map_new()), context_(pango_font_map_create_context(fontMap_)) {
        pango_cairo_context_set_resolution(context_, 96.0);
        // Grey anti-aliasing and slight hinting keep small UI text crisp;
        // hinted metrics put every glyph on a whole pixel, so caret and
        // selection edges are exact.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
        pango_cairo_context_set_font_options(context_, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context_, TRUE);
    }
    ~ThreadTextContext() {
        g_object_unref(context_);
        g_object_unref(fontMap_);
    }
    ThreadTextContext(const ThreadTextContext&) = delete;
    ThreadTextContext& operator=(const ThreadTextContext&) = delete;

    PangoContext* get() const { return context_; }

private:
    PangoFontMap* fontMap_;
    PangoContext* context_;
};

} // namespace

PangoContext* threadTextContext() {
    thread_local ThreadTextContext context;
    return context.get();
}

} // namespace gfx

// Sanitizer defaults for the text libraries, kept beside the context
// because those libraries are loaded only through it.
#if defined(__SANITIZE_ADDRESS__)
#define QV_GFX_ASAN 1
#elif defined(__SANITIZE_THREAD__)
#define QV_GFX_TSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_GFX_ASAN 1
#elif __has_feature(thread_sanitizer)
#define QV_GFX_TSAN 1
#endif
#endif

#ifdef QV_GFX_ASAN
// Fontconfig loses a few bytes while parsing its configuration files.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

#ifdef QV_GFX_TSAN
// These libraries are not instrumented and synchronise with their own atomics
// and futexes, which the race detector cannot see; only our own code is
// checked.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libfontconfig.so\n"
           "race:libharfbuzz.so\n"
           "race:libpango-1.0.so\n"
           "race:libpangoft2-1.0.so\n"
           "race:libpangocairo-1.0.so\n"
           "race:libglib-2.0.so\n"
           "race:libgobject-2.0.so\n"
           "race:libcairo.so\n"
           "race:libpixman-1.so\n"
           "race:libfreetype.so\n";
}
#endif
