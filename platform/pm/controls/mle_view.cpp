// The multi-line edit control's view: where things are, scrolling, hit
// tests and painting. Only the lines inside the area being painted are laid
// out, and of a very long line only the part in view.
#include "controls/control_window.h"
#include "controls/mle.h"
#include "core/paint_scope.h"
#include "core/window_system.h"

#include <algorithm>

namespace pm::controls {

namespace {

constexpr int kPadding = 2; // between the left edge and the text
constexpr int kCaretWidth = 2;
constexpr int kBorder = 1;

} // namespace

// Divides the client area into text, bars and border. The origin is at the bottom left, so a
// horizontal bar raises the bottom of the text.
void Mle::layoutFrame() {
    gfx::Rect inner = clientRect(hwnd_);
    if (style_ & MLS_BORDER)
        inner = gfx::Rect{inner.xLeft + kBorder, inner.yBottom + kBorder, inner.xRight - kBorder,
                          inner.yTop - kBorder};
    int barWidth = (style_ & MLS_VSCROLL) ? WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL) : 0;
    int barHeight = (style_ & MLS_HSCROLL) ? WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL) : 0;
    // A bar takes no more than the room there is: with 10 pixels inside the border, a 16 pixel bar
    // shrinks to 10 and the text gets a width of 0.
    barWidth = std::min(barWidth, std::max(inner.width(), 0));
    barHeight = std::min(barHeight, std::max(inner.height(), 0));
    textRect_ =
        gfx::Rect{inner.xLeft, inner.yBottom + barHeight, inner.xRight - barWidth, inner.yTop};
    // Each bar ends where the text does, which leaves a square free in the corner when both are
    // there; paint() fills it.
    vbar_.setRect(barWidth
                      ? gfx::Rect{textRect_.xRight, textRect_.yBottom, inner.xRight, inner.yTop}
                      : gfx::Rect{});
    hbar_.setRect(barHeight
                      ? gfx::Rect{inner.xLeft, inner.yBottom, textRect_.xRight, textRect_.yBottom}
                      : gfx::Rect{});
    // No thumb has this rectangle, so the next syncBars() finds a difference and invalidates each
    // bar that has an area.
    vbarShown_ = hbarShown_ = gfx::Rect{-1, -1, -1, -1}; // drawn anew
}

// Counts whole lines only: 105 pixels at 20 a line give 5, though part of a sixth shows. The
// minimum of 1 keeps scrolling and paging going in a window lower than a line.
int Mle::visibleLines() const {
    return std::max(textRect_.height() / lineHeight_, 1);
}

int Mle::viewWidth() const {
    return std::max(textRect_.width() - kPadding - kCaretWidth, 1);
}

// One cell more than the widest line, as much as paintLine() uses for a selected line break. With
// 80 columns of 8 pixels this is 81 * 8 + 2 = 650.
int Mle::contentWidth() const {
    return (columns_.widest() + 1) * cellWidth_ + kCaretWidth;
}

int Mle::lineTop(std::size_t line) const {
    return textRect_.yTop - (static_cast<int>(line) - static_cast<int>(topLine_)) * lineHeight_;
}

LineView Mle::viewOf(std::size_t line, int xFrom, int xTo) const {
    return LineView(text_, text_.lineStart(line), text_.lineEnd(line), font_, cellWidth_, xFrom,
                    xTo, nullptr, stylesShown());
}

// Pixels from the start of its line to the caret before pos. Exact for lines
// laid out whole; for very long ones counted in columns.
int Mle::caretX(std::size_t pos) const {
    // At the end of the text the tracker knows the columns: exact for plain
    // text in a monospace font, and what a long line is laid out by anyway.
    if (pos == text_.size() && ((columns_.endIsPlain() && font_.isMonospace()) ||
                                columns_.endBytes() > LineView::kWholeLine))
        return columns_.endColumn() * cellWidth_;
    std::size_t line = text_.lineOf(pos);
    std::size_t start = text_.lineStart(line), end = text_.lineEnd(line);
    // A line this short is laid out whole whatever range is asked for, so the empty range 0 to 0
    // will do.
    if (end - start <= LineView::kWholeLine)
        return viewOf(line, 0, 0).xOf(pos);
    // The count runs from the start of the line, so it takes longer the further in pos is. A pos
    // inside the line break counts as the end of the line.
    return columnAfter(text_.copy(start, std::min(pos, end)), 0) * cellWidth_;
}

// Here x counts from the start of the line, not from the window. Laying out one view width to each
// side of it keeps the target inside the laid out part of a very long line.
std::size_t Mle::posInLine(std::size_t line, int x) const {
    return LineView(text_, text_.lineStart(line), text_.lineEnd(line), font_, cellWidth_,
                    x - viewWidth(), x + viewWidth(), &mark_, stylesShown())
        .posAt(x);
}

std::size_t Mle::posAtPoint(int x, int y) const {
    int down = textRect_.yTop - 1 - y;
    // Division rounds toward zero, which would put points just above the text in row 0. With 20
    // pixels a line, down values of -1 to -20 give row -1 and -21 gives -2, so dragging above the
    // view reaches earlier lines.
    int row = down >= 0 ? down / lineHeight_ : -1 - (-down - 1) / lineHeight_;
    auto last = static_cast<std::ptrdiff_t>(text_.lineCount()) - 1;
    std::ptrdiff_t line =
        std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(topLine_) + row, 0, last);
    // The reverse of x0 in paintLine(): both must use the same padding and offset, or clicks miss
    // the characters drawn.
    return posInLine(static_cast<std::size_t>(line), x - textRect_.xLeft - kPadding + xOffset_);
}

// xLimit lets the caret be followed past the estimated widest line.
void Mle::scrollTo(std::ptrdiff_t top, int x, int xLimit) {
    // The last page stays full: 100 lines with 20 visible allow a top of 80, and a text shorter
    // than the view allows only 0.
    auto maxTop = std::max<std::ptrdiff_t>(
        static_cast<std::ptrdiff_t>(text_.lineCount()) - visibleLines(), 0);
    top = std::clamp<std::ptrdiff_t>(top, 0, maxTop);
    int maxX = std::max({contentWidth() - viewWidth(), xLimit, 0});
    x = std::clamp(x, 0, maxX);
    if (static_cast<std::size_t>(top) != topLine_ || x != xOffset_) {
        topLine_ = static_cast<std::size_t>(top);
        xOffset_ = x;
        invalidateText();
    }
    // Needed even when nothing moved: splice() comes through here after the text has changed, and
    // with it the range of the bars.
    syncBars();
}

void Mle::scrollToCursor() {
    const std::size_t pos = sel_.cursor;
    const auto line = static_cast<std::ptrdiff_t>(text_.lineOf(pos));
    const std::ptrdiff_t visible = visibleLines();
    auto top = static_cast<std::ptrdiff_t>(topLine_);
    if (line < top)
        top = line;
    else if (line >= top + visible)
        top = line - visible + 1;

    const int view = viewWidth();
    int x = xOffset_;
    // At the end of the text, where output arrives, the column count often
    // settles it without laying the line out: no character is drawn wider
    // than twice the estimate.
    bool surelyVisible =
        pos == text_.size() && x == 0 && (2 * columns_.endWidth() + 1) * cellWidth_ <= view;
    // With cells of 8 pixels and a view of 400, an end width of 20 needs at most 41 * 8 = 328 and
    // skips the measuring; a width of 30 could need 488 and is measured.
    if (!surelyVisible) {
        // A caret out of view is brought in with a quarter of the view to spare, so the next few
        // characters don't scroll again. With a view of 400, a caret at 900 seen from offset 0
        // gives offset 600, and one at 500 seen from offset 600 gives 400.
        int caret = caretX(pos);
        if (caret < x)
            x = std::max(caret - view / 4, 0);
        else if (caret > x + view)
            x = caret - view + view / 4;
    }
    // x is its own limit too: contentWidth() is an estimate, and clamping to it could leave the
    // caret outside.
    scrollTo(top, x, x);
}

// A bar is repainted only when its thumb looks different from the last time. In a long text, an
// added line often doesn't move the thumb by a pixel.
void Mle::syncBars() {
    vbar_.setRange(static_cast<std::int64_t>(text_.lineCount()), visibleLines(),
                   static_cast<std::int64_t>(topLine_));
    hbar_.setRange(contentWidth(), viewWidth(), xOffset_);
    auto shown = [](const ScrollBar& bar) { return bar.active() ? bar.thumbRect() : gfx::Rect{}; };
    if (!vbar_.rect().empty() && shown(vbar_) != vbarShown_) {
        vbarShown_ = shown(vbar_);
        invalidateRect(vbar_.rect());
    }
    if (!hbar_.rect().empty() && shown(hbar_) != hbarShown_) {
        hbarShown_ = shown(hbar_);
        invalidateRect(hbar_.rect());
    }
}

void Mle::invalidateRect(const gfx::Rect& r) {
    if (r.empty())
        return;
    RECTL rc{r.xLeft, r.yBottom, r.xRight, r.yTop};
    WinInvalidateRect(hwnd_, &rc, FALSE);
}

void Mle::invalidateText() {
    invalidateRect(textRect_);
}

// Both ends are inclusive, and last may be SIZE_MAX for everything below. Clamping has to come
// before lineTop(), which narrows line numbers to int.
void Mle::invalidateLines(std::size_t first, std::size_t last) {
    // One line past the whole ones, for the row that may be partly visible at the bottom.
    std::size_t lastShown = topLine_ + static_cast<std::size_t>(visibleLines());
    first = std::max(first, topLine_);
    last = std::min(last, lastShown);
    if (first > last)
        return;
    int top = lineTop(first), bottom = lineTop(last) - lineHeight_;
    invalidateRect(gfx::Rect{textRect_.xLeft, bottom, textRect_.xRight, top}.intersect(textRect_));
}

void Mle::paint() {
    PaintScope paint(hwnd_);
    gfx::Painter* p = paint.painter();
    if (!p)
        return;
    const gfx::Rect clip = paint.update();
    const gfx::Rect text = clip.intersect(textRect_);
    if (!text.empty()) {
        const TextColors colors = textColors(hwnd_);
        p->fillRect(text, colors.background);
        // The bottom row may be cut off; without the clip its text would run over the horizontal
        // bar or the border.
        p->pushClip(textRect_);
        const int firstRow = (textRect_.yTop - text.yTop) / lineHeight_;
        // yTop lies just outside the area while yBottom belongs to it, hence the -1. From 400 down
        // to 300 at 20 pixels a line, the last row is 99 / 20 = 4; without it, a row 5 would be
        // painted too.
        const int lastRow = (textRect_.yTop - 1 - text.yBottom) / lineHeight_;
        const std::size_t cursorLine = text_.lineOf(sel_.cursor);
        for (int row = firstRow; row <= lastRow; ++row) {
            std::size_t line = topLine_ + static_cast<std::size_t>(row);
            if (line >= text_.lineCount())
                break;
            paintLine(*p, line, cursorLine, colors);
        }
        p->popClip();
    }
    if (style_ & MLS_BORDER)
        p->frameRect(clientRect(hwnd_), windowColor(hwnd_, PP_BORDERCOLOR, gfx::colors::border),
                     kBorder);
    using P = ScrollBar::Part;
    // pressed_ belongs to the bar that dragVertical_ names, so the other one is drawn with nothing
    // pressed.
    if (!clip.intersect(vbar_.rect()).empty())
        vbar_.paint(*p, dragVertical_ ? pressed_ : P::None);
    if (!clip.intersect(hbar_.rect()).empty())
        hbar_.paint(*p, dragVertical_ ? P::None : pressed_);
    if (!vbar_.rect().empty() && !hbar_.rect().empty())
        p->fillRect(gfx::Rect{vbar_.rect().xLeft, hbar_.rect().yBottom, vbar_.rect().xRight,
                              hbar_.rect().yTop},
                    gfx::colors::buttonFace);
}

// Draws in layers, each over the one before: text, styled runs, matches, selection, caret. The
// order decides what wins, so a selected match shows the selection's colors.
void Mle::paintLine(gfx::Painter& p, std::size_t line, std::size_t cursorLine,
                    const TextColors& colors) {
    const int top = lineTop(line), bottom = top - lineHeight_;
    const int x0 = textRect_.xLeft + kPadding - xOffset_;
    const int baseline = top - font_.ascent();
    const std::size_t start = text_.lineStart(line), end = text_.lineEnd(line);
    LineView view(text_, start, end, font_, cellWidth_, xOffset_, xOffset_ + textRect_.width(),
                  &mark_, stylesShown());
    view.draw(p, x0, baseline, colors.text);
    // A match is drawn in the one text color that holds at its first byte, even if it runs across
    // several styles.
    auto colorAt = [&](std::size_t pos) {
        if (styles_.empty())
            return colors.text;
        gfx::Rgb c = styles_.at(pos, text_.size()).style.color;
        return c == TextStyle::kNoColor ? colors.text : c;
    };
    styles_.forEach(view.from(), view.to(), [&](const StyledSpan& s) {
        // Runs that are only bold or underlined have no color to add here. A run with just one of
        // the two colors takes the other from the window.
        if (s.style.color != TextStyle::kNoColor || s.style.background != TextStyle::kNoColor)
            view.drawRange(p, x0, baseline, s.from, s.to, colorAt(s.from),
                           s.style.background != TextStyle::kNoColor ? s.style.background
                                                                     : colors.background,
                           top, bottom);
    });
    if (highlight_) {
        // Only the part laid out is searched: a match reaching into it from
        // either side is found whole.
        const std::size_t m = highlight_->size();
        // At most m - 1 bytes are added on each side, within the line. With m = 5, a view from 100
        // and a line start of 98, the search begins at 98. m is at least 1, because setHighlight()
        // turns an empty pattern into no highlight.
        const std::size_t from = view.from() - std::min(view.from() - start, m - 1);
        const std::size_t to = std::min(end, view.to() + m - 1);
        for (std::size_t at : highlight_->all(text_.copy(from, to)))
            view.drawRange(p, x0, baseline, from + at, from + at + m, colorAt(from + at),
                           gfx::colors::matchBackground, top, bottom);
    }
    // The two tests differ on purpose: a selection that ends at the start of this line doesn't
    // touch it, but one that begins at its end still covers the line break.
    if (!sel_.empty() && sel_.max() > start && sel_.min() <= end) {
        view.drawRange(p, x0, baseline, sel_.min(), sel_.max(), colors.selectedText,
                       colors.selectedBackground, top, bottom);
        // A selected line break shows as a highlighted cell after the line.
        if (sel_.max() > end && line + 1 < text_.lineCount()) {
            int x = x0 + view.xOf(end);
            p.fillRect(gfx::Rect{x, bottom, x + cellWidth_, top}, colors.selectedBackground);
        }
    }
    if (line == cursorLine && shell_.caret().visible()) {
        // The cursor's offset is found in the view already laid out for the text, so the caret
        // lines up with the characters. It begins one pixel to the left, which the padding leaves
        // room for at the start of a line.
        int x = x0 + view.xOf(sel_.cursor);
        p.fillRect(gfx::Rect{x - 1, bottom, x - 1 + kCaretWidth, top}, colors.text);
    }
}

} // namespace pm::controls
