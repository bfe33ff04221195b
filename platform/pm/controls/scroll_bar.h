// A scroll bar drawn inside a control: two arrow buttons, a track and a
// thumb whose length shows the visible share of the whole. Positions are
// abstract units (lines, pixels); the owner of the bar does the scrolling.
#pragma once

#include "gfx/gfx.h"

#include <cstdint>

namespace pm::controls {

class ScrollBar {
public:
    enum class Part { None, LessArrow, MoreArrow, LessPage, MorePage, Thumb };
    static constexpr int kMinThumb = 12;             // a huge range still has a thumb to grab
    static constexpr unsigned kRepeatTimer = 0x7F02; // repeats a held arrow or page click

    explicit ScrollBar(bool vertical) : vertical_(vertical) {}

    void setRect(const gfx::Rect& r) { rect_ = r; }
    const gfx::Rect& rect() const { return rect_; }
    // total units, page of them visible, the first visible at pos.
    void setRange(std::int64_t total, std::int64_t page, std::int64_t pos);
    std::int64_t maxPos() const { return total_ > page_ ? total_ - page_ : 0; }
    bool active() const { return total_ > page_; } // there is something to scroll

    Part hit(int x, int y) const;
    gfx::Rect thumbRect() const;
    // Distance of a point from the start of the track, along the bar.
    int along(int x, int y) const;
    int thumbStart() const; // along the bar
    // The position that puts the thumb's start at the given distance.
    std::int64_t posForThumbAt(int start) const;

    void paint(gfx::Painter& p, Part pressed) const;

private:
    int length() const { return vertical_ ? rect_.height() : rect_.width(); }
    int thickness() const { return vertical_ ? rect_.width() : rect_.height(); }
    int arrowLength() const;
    int trackLength() const { return length() - 2 * arrowLength(); }
    int thumbLength() const;
    // A span along the bar as a rectangle.
    gfx::Rect span(int from, int to) const;
    void paintArrow(gfx::Painter& p, const gfx::Rect& r, bool less, bool pressed) const;

    bool vertical_;
    gfx::Rect rect_;
    std::int64_t total_ = 0;
    std::int64_t page_ = 0;
    std::int64_t pos_ = 0;
};

} // namespace pm::controls
