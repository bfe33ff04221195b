/*
 * Turns one line of a text store into a layout that can be drawn and hit-tested. The part to lay
 * out is chosen first, its raw bytes become display text, and that becomes a measured line. From
 * then on store positions pass through display indexes to pixels, and pixels come back the same
 * way. In a long line the part's left edge is its column times the cell width, while distances
 * inside the part come from the font.
 */
#include "controls/line_view.h"

#include <algorithm>

namespace pm::controls {

namespace {

constexpr int kSpareColumns = 8;             // laid out beyond each side of the view
constexpr std::size_t kScanWindow = 1 << 16; // bytes copied out at a time while counting
constexpr std::size_t kLongestChar = 4;

// Counts columns from pos (at column *column) until the wanted column or the
// line's end, reading the text a window at a time; returns where it stopped.
std::size_t scanTo(const TextStore& store, std::size_t pos, std::size_t end, int* column,
                   int wanted) {
    while (pos < end && *column < wanted) {
        std::size_t stop = std::min(end, pos + kScanWindow);
        // The copy reaches up to kLongestChar bytes past the window, so that a character starting
        // on its last byte can be read whole.
        std::string window = store.copy(pos, std::min(end, stop + kLongestChar));
        // Characters must start inside the window proper, and may run on.
        std::size_t n = prefixForColumn(window, *column, wanted, column, stop - pos);
        pos += n;
        // Stopping short of the window's end means that the wanted column was reached, so no
        // further window is needed.
        if (pos < stop)
            break;
    }
    return pos;
}

} // namespace

LineView::Part LineView::partInView(const TextStore& store, std::size_t start, std::size_t end,
                                    int cellWidth, int xFrom, int xTo, ColumnMark* mark) {
    // A short line is taken whole at column 0, and the mark is left as it was.
    if (end - start <= kWholeLine)
        return {start, end, 0, store.copy(start, end)};
    int cell = std::max(cellWidth, 1);
    // With 10-pixel cells and a span from 500 to 1300, columns 42 to 138 are wanted.
    int firstWanted = std::max(xFrom / cell - kSpareColumns, 0);
    int lastWanted = xTo / cell + kSpareColumns;
    std::size_t pos = start;
    int column = 0;
    // scanTo counts forwards only, so a mark beyond the first wanted column is no use and counting
    // begins at the line's start.
    if (mark && mark->pos >= start && mark->pos <= end && mark->column <= firstWanted) {
        pos = mark->pos;
        column = mark->column;
    }
    std::size_t a = scanTo(store, pos, end, &column, firstWanted);
    int first = column;
    std::size_t b = scanTo(store, a, end, &column, lastWanted);
    if (mark)
        *mark = ColumnMark{a, first};
    return {a, b, first, store.copy(a, b)};
}

LineView::LineView(const TextStore& store, std::size_t start, std::size_t end,
                   const gfx::Font& font, int cellWidth, int xFrom, int xTo, ColumnMark* mark,
                   const StyleRuns* styles)
    : LineView(partInView(store, start, end, cellWidth, xFrom, xTo, mark), font, cellWidth,
               styles) {}

// display_ is declared before line_ and so is built first; both the line and emphasisOf read it.
LineView::LineView(Part part, const gfx::Font& font, int cellWidth, const StyleRuns* styles)
    : from_(part.from), to_(part.to), x_(part.column * cellWidth),
      display_(makeDisplayText(part.raw, part.column)),
      line_(display_.utf8, font, emphasisOf(part, display_, styles)) {}

std::vector<gfx::TextEmphasis> LineView::emphasisOf(const Part& part, const DisplayText& display,
                                                    const StyleRuns* styles) {
    std::vector<gfx::TextEmphasis> emphasis;
    if (!styles)
        return emphasis;
    styles->forEach(part.from, part.to, [&](const StyledSpan& s) {
        if (s.style.bold || s.style.underline)
            emphasis.push_back(gfx::TextEmphasis{display.indexOf(s.from - part.from),
                                                 display.indexOf(s.to - part.from), s.style.bold,
                                                 s.style.underline});
    });
    return emphasis;
}

int LineView::xOf(std::size_t pos) const {
    pos = std::clamp(pos, from_, to_);
    return x_ + line_.xOfIndex(display_.indexOf(pos - from_));
}

std::size_t LineView::posAt(int x) const {
    return from_ + display_.rawOf(line_.indexAtX(x - x_));
}

void LineView::draw(gfx::Painter& p, int x0, int baseline, gfx::Rgb fg) const {
    p.drawTextLine(line_, x0 + x_, baseline, fg);
}

void LineView::drawRange(gfx::Painter& p, int x0, int baseline, std::size_t from, std::size_t to,
                         gfx::Rgb fg, gfx::Rgb bg, int top, int bottom) const {
    // For a part covering 1000 to 1400, a range from 900 to 1100 is drawn from 1000 to 1100; one
    // wholly outside collapses to nothing.
    from = std::clamp(from, from_, to_);
    to = std::clamp(to, from_, to_);
    if (from >= to)
        return;
    p.drawTextLineRange(line_, x0 + x_, baseline, display_.indexOf(from - from_),
                        display_.indexOf(to - from_), fg, bg, top, bottom);
}

} // namespace pm::controls
