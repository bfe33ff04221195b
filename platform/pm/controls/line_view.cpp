#include "controls/line_view.h"

#include <algorithm>

namespace pm::controls {

namespace {

constexpr int kSpareColumns = 8; // laid out beyond each side of the view

} // namespace

LineView::Part LineView::partInView(const TextStore& store, std::size_t start, std::size_t end,
                                    int cellWidth, int xFrom, int xTo) {
    std::string raw = store.copy(start, end);
    if (raw.size() <= kWholeLine)
        return {start, end, 0, std::move(raw)};
    int cell = std::max(cellWidth, 1);
    int firstWanted = std::max(xFrom / cell - kSpareColumns, 0);
    int lastWanted = xTo / cell + kSpareColumns;
    int first = 0, last = 0;
    std::size_t a = prefixForColumn(raw, 0, firstWanted, &first);
    std::size_t b = a + prefixForColumn(std::string_view(raw).substr(a), first, lastWanted, &last);
    return {start + a, start + b, first, raw.substr(a, b - a)};
}

LineView::LineView(const TextStore& store, std::size_t start, std::size_t end,
                   const gfx::Font& font, int cellWidth, int xFrom, int xTo)
    : LineView(partInView(store, start, end, cellWidth, xFrom, xTo), font, cellWidth) {}

LineView::LineView(Part part, const gfx::Font& font, int cellWidth)
    : from_(part.from), to_(part.to), x_(part.column * cellWidth),
      display_(makeDisplayText(part.raw, part.column)), line_(display_.utf8, font) {}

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

void LineView::drawSelected(gfx::Painter& p, int x0, int baseline, std::size_t selFrom,
                            std::size_t selTo, gfx::Rgb fg, gfx::Rgb bg, int top,
                            int bottom) const {
    selFrom = std::clamp(selFrom, from_, to_);
    selTo = std::clamp(selTo, from_, to_);
    if (selFrom >= selTo)
        return;
    p.drawTextLineRange(line_, x0 + x_, baseline, display_.indexOf(selFrom - from_),
                        display_.indexOf(selTo - from_), fg, bg, top, bottom);
}

} // namespace pm::controls
