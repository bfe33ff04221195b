/*
 * Turns a range of units into pixels along a bar and back, and draws the result. The owner gives
 * the rectangle and the range first; thumb, hit test and painting are worked out from these on
 * each call, so nothing needs refreshing. Distances run from the top of a vertical bar or the left
 * of a horizontal one, with the first arrow included, and only along and span deal with the
 * direction of the axes.
 */
#include "controls/scroll_bar.h"

#include <algorithm>

namespace pm::controls {

namespace {

constexpr gfx::Rgb kTrack = 0xE4E4E4;

} // namespace

void ScrollBar::setRange(std::int64_t total, std::int64_t page, std::int64_t pos) {
    total_ = std::max<std::int64_t>(total, 0);
    page_ = std::max<std::int64_t>(page, 1);
    // Comes last because maxPos reads the two values just set.
    pos_ = std::clamp<std::int64_t>(pos, 0, maxPos());
}

// A short bar is shared by its arrows: 20 long and 16 thick gives two of 10 and no track.
int ScrollBar::arrowLength() const {
    return std::min(thickness(), length() / 2);
}

int ScrollBar::thumbLength() const {
    int track = trackLength();
    // With everything in view the thumb fills the track; this also keeps a total of 0 from the
    // division.
    if (total_ <= page_)
        return track;
    // A track of 200 with 20 of 100 units visible gives 40. Of 10000 units it would give 0, so the
    // minimum applies, but never more than the track.
    auto len = static_cast<int>(static_cast<std::int64_t>(track) * page_ / total_);
    return std::min(track, std::max(len, kMinThumb));
}

int ScrollBar::thumbStart() const {
    std::int64_t max = maxPos();
    int free = trackLength() - thumbLength();
    if (max == 0 || free <= 0)
        return arrowLength();
    // Spreads the positions over the track the thumb leaves free: arrow 16, 160 free and position
    // 40 of 80 give 96. posForThumbAt turns 96 back into 40.
    return arrowLength() + static_cast<int>(free * pos_ / max);
}

std::int64_t ScrollBar::posForThumbAt(int start) const {
    int free = trackLength() - thumbLength();
    if (free <= 0)
        return 0;
    int offset = std::clamp(start - arrowLength(), 0, free);
    // Rounded, so that the thumb follows the pointer without drift.
    return (static_cast<std::int64_t>(offset) * maxPos() + free / 2) / free;
}

int ScrollBar::along(int x, int y) const {
    return vertical_ ? rect_.yTop - 1 - y : x - rect_.xLeft;
}

gfx::Rect ScrollBar::span(int from, int to) const {
    if (vertical_)
        return gfx::Rect{rect_.xLeft, rect_.yTop - to, rect_.xRight, rect_.yTop - from};
    return gfx::Rect{rect_.xLeft + from, rect_.yBottom, rect_.xLeft + to, rect_.yTop};
}

gfx::Rect ScrollBar::thumbRect() const {
    int start = thumbStart();
    return span(start, start + thumbLength());
}

ScrollBar::Part ScrollBar::hit(int x, int y) const {
    if (!rect_.contains(x, y))
        return Part::None;
    int a = along(x, y);
    // The arrows come before the range test, so they are hit even when there is nothing to scroll.
    if (a < arrowLength())
        return Part::LessArrow;
    if (a >= length() - arrowLength())
        return Part::MoreArrow;
    if (total_ <= page_)
        return Part::None;
    if (a < thumbStart())
        return Part::LessPage;
    if (a >= thumbStart() + thumbLength())
        return Part::MorePage;
    return Part::Thumb;
}

void ScrollBar::paintArrow(gfx::Painter& p, const gfx::Rect& r, bool less, bool pressed) const {
    p.fillRect(r, gfx::colors::buttonFace);
    p.bevel(r, !pressed, 1);
    // A small solid triangle, drawn as lines that shrink towards its tip.
    int size = std::max(std::min(r.width(), r.height()) / 4, 2);
    int cx = (r.xLeft + r.xRight) / 2, cy = (r.yBottom + r.yTop) / 2;
    gfx::Rgb c = total_ > page_ ? gfx::colors::black : gfx::colors::disabledText;
    for (int i = 0; i < size; ++i) {
        int half = size - 1 - i;
        // The last line, i = size - 1, is the tip. As y grows upwards, a rising d points a
        // vertical bar's first arrow up; a horizontal bar subtracts d and points left.
        int d = less ? i - size / 2 : size / 2 - i;
        if (vertical_)
            p.line(cx - half, cy + d, cx + half, cy + d, c);
        else
            p.line(cx - d, cy - half, cx - d, cy + half, c);
    }
}

void ScrollBar::paint(gfx::Painter& p, Part pressed) const {
    if (rect_.empty())
        return;
    p.fillRect(rect_, kTrack);
    int arrow = arrowLength();
    paintArrow(p, span(0, arrow), true, pressed == Part::LessArrow);
    paintArrow(p, span(length() - arrow, length()), false, pressed == Part::MoreArrow);
    if (total_ > page_) {
        gfx::Rect thumb = thumbRect();
        p.fillRect(thumb, gfx::colors::buttonFace);
        p.bevel(thumb, true, 1);
    }
}

} // namespace pm::controls
