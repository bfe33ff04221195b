// One line of a multi-line edit control laid out for drawing and hit-tests.
// A line of up to kWholeLine bytes is laid out whole; a longer one only
// around the columns in view, placed at its column times the character
// width, so that a line of a megabyte costs no more than a screenful.
#pragma once

#include "controls/display_text.h"
#include "controls/style_runs.h"
#include "controls/text_store.h"
#include "gfx/gfx.h"

#include <string>

namespace pm::controls {

// A known column in a long line, to count on from instead of from the
// line's start: the view keeps the last one it found.
struct ColumnMark {
    std::size_t pos = 0;
    int column = 0;
};

class LineView {
public:
    static constexpr std::size_t kWholeLine = 4096;

    // The line [start, end) of store; [xFrom, xTo) is the pixel span (from
    // the line's start) that must be covered. A mark inside the line and
    // before the span is used and then moved to where the span starts.
    // Styles, if given, make their runs bold or underlined.
    LineView(const TextStore& store, std::size_t start, std::size_t end, const gfx::Font& font,
             int cellWidth, int xFrom, int xTo, ColumnMark* mark = nullptr,
             const StyleRuns* styles = nullptr);

    std::size_t from() const { return from_; }
    std::size_t to() const { return to_; }
    // Pixels from the line's start to the caret before pos (clamped to
    // the part laid out).
    int xOf(std::size_t pos) const;
    std::size_t posAt(int x) const;

    void draw(gfx::Painter& p, int x0, int baseline, gfx::Rgb fg) const;
    // The text of [from, to) drawn again in fg over bg, from the line's top
    // to its bottom: a selection, a match found, a styled run's colours.
    void drawRange(gfx::Painter& p, int x0, int baseline, std::size_t from, std::size_t to,
                   gfx::Rgb fg, gfx::Rgb bg, int top, int bottom) const;

private:
    struct Part {
        std::size_t from;
        std::size_t to;
        int column; // of from
        std::string raw;
    };
    static Part partInView(const TextStore& store, std::size_t start, std::size_t end,
                           int cellWidth, int xFrom, int xTo, ColumnMark* mark);
    LineView(Part part, const gfx::Font& font, int cellWidth, const StyleRuns* styles);
    static std::vector<gfx::TextEmphasis> emphasisOf(const Part& part, const DisplayText& display,
                                                     const StyleRuns* styles);

    std::size_t from_;
    std::size_t to_;
    int x_ = 0; // where the laid-out part starts
    DisplayText display_;
    gfx::TextLine line_;
};

} // namespace pm::controls
