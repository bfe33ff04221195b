// Styles drawn over runs of a multi-line edit control's text, as a text
// widget's tags are: a colour, a background, bold and underline, set over a
// range and kept beside the text store, never inside it. They move with the
// text as it changes and as its oldest bytes are dropped, and go with the
// text they covered. Text without styles costs nothing: no run is kept for
// it, and every change looks at the runs only when there are some.
#pragma once

#include "gfx/gfx.h"

#include <cstddef>
#include <cstdint>
#include <deque>

namespace pm::controls {

struct TextStyle {
    // No colour of its own: the control's colour shows.
    static constexpr gfx::Rgb kNoColor = 0xFF000000;

    gfx::Rgb color = kNoColor;
    gfx::Rgb background = kNoColor;
    bool bold = false;
    bool underline = false;

    bool plain() const {
        return color == kNoColor && background == kNoColor && !bold && !underline;
    }
    bool operator==(const TextStyle&) const = default;
};

// A styled run as the text's positions give it.
struct StyledSpan {
    std::size_t from;
    std::size_t to;
    TextStyle style;
};

class StyleRuns {
public:
    bool empty() const { return runs_.empty(); }
    std::size_t count() const { return runs_.size(); }

    // Gives [from, to) the style, in place of what it had; a plain style
    // takes the range's styles away.
    void set(std::size_t from, std::size_t to, const TextStyle& style);
    // The style at pos, and the run (or the gap between runs) it lies in,
    // within [0, limit).
    StyledSpan at(std::size_t pos, std::size_t limit) const;

    // The text changed: [from, to) became `inserted` bytes. Text put inside
    // a run takes its style; text put at a run's edge has none. A run whose
    // text is gone goes too.
    void replaced(std::size_t from, std::size_t to, std::size_t inserted);
    // The first n bytes of the text were dropped.
    void droppedFront(std::size_t n);
    void clear();

    // Calls f(StyledSpan) for each run overlapping [from, to), in order,
    // clipped to it.
    template <class F> void forEach(std::size_t from, std::size_t to, F&& f) const;

    std::size_t memoryUsed() const { return runs_.size() * sizeof(Run); }

private:
    // Positions counted from the first byte ever held, as the text store
    // counts its pieces, so that dropping the front moves no run.
    struct Run {
        std::size_t from;
        std::size_t to;
        TextStyle style;
    };
    // The first run that ends after abs.
    std::deque<Run>::const_iterator firstEndingAfter(std::size_t abs) const;
    std::deque<Run>::iterator firstEndingAfter(std::size_t abs);

    std::deque<Run> runs_; // in order, never overlapping, never empty
    std::size_t origin_ = 0;
};

template <class F> void StyleRuns::forEach(std::size_t from, std::size_t to, F&& f) const {
    if (runs_.empty() || from >= to)
        return;
    const std::size_t a = origin_ + from, b = origin_ + to;
    for (auto it = firstEndingAfter(a); it != runs_.end() && it->from < b; ++it)
        f(StyledSpan{std::max(it->from, a) - origin_, std::min(it->to, b) - origin_, it->style});
}

} // namespace pm::controls
