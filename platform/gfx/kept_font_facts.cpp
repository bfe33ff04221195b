#include "gfx/kept_font_facts.h"

#include "gfx/font_facts_store.h"
#include "gfx/font_name.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace gfx {

namespace {

// Never destroyed: a check may still run while the process exits.
FontFactsStore& store() {
    static FontFactsStore* kept =
        new FontFactsStore(FontFactsStore::defaultFile(), FontFactsStore::currentStamp());
    return *kept;
}

struct Checks {
    std::mutex mutex;
    std::condition_variable idle;
    std::deque<std::string> pending;
    bool running = false;
};

Checks& checks() {
    static Checks* c = new Checks;
    return *c;
}

void runChecks() {
    // Nothing waits for a check: it yields to the start-up it runs beside.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
    Checks& c = checks();
    for (;;) {
        std::string name;
        {
            std::lock_guard lock(c.mutex);
            if (c.pending.empty()) {
                c.running = false;
                c.idle.notify_all();
                return;
            }
            name = std::move(c.pending.front());
            c.pending.pop_front();
        }
        keepFontFacts(name, measureFont(name));
    }
}

// Within what any face of `points` measures at the text's resolution (96
// dots an inch), with room for tall scripts and wide faces.
bool plausibleFacts(const FontFacts& f, int points) {
    const int em = std::max(points, 1) * 96 / 72 + 1;
    const int most = 4 * em + 4;
    return f.ascent >= 1 && f.descent >= 0 && f.height >= f.ascent + f.descent &&
           f.height <= most && f.averageCharWidth >= 1 && f.averageCharWidth <= most &&
           f.maxCharWidth >= 1 && f.maxCharWidth <= most && f.underlineThickness >= 1 &&
           f.underlineThickness <= f.height && f.underlineOffset >= 1 &&
           f.underlineOffset <= f.height;
}

} // namespace

std::optional<FontFacts> findKeptFontFacts(std::string_view fontName) {
    auto kept = store().find(fontName);
    // Facts no font of the size could have would lay out a window that
    // cannot be used for a whole run: such a font is measured instead.
    if (kept && !plausibleFacts(*kept, parseFontName(fontName).points))
        return std::nullopt;
    return kept;
}

void keepFontFacts(std::string_view fontName, const FontFacts& measured) {
    if (store().put(fontName, measured))
        store().save(); // a cache: when it cannot be written, the next start measures
}

void checkKeptFontFacts(std::string_view fontName) {
    Checks& c = checks();
    std::lock_guard lock(c.mutex);
    c.pending.emplace_back(fontName);
    if (c.running)
        return;
    try {
        std::thread(runChecks).detach();
        c.running = true;
    } catch (const std::system_error&) {
        // No thread to spare: the facts stay as kept, unchecked this time.
        c.pending.clear();
    }
}

bool keptFontFactsChecked(std::chrono::milliseconds within) {
    Checks& c = checks();
    std::unique_lock lock(c.mutex);
    return c.idle.wait_for(lock, within, [&] { return !c.running; });
}

} // namespace gfx
