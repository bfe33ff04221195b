// The entry field's look: a white box, a sunken border with ES_MARGIN, the
// text scrolled so that the caret stays in view.
#include "controls/control_window.h"
#include "controls/entry_field.h"

#include "core/paint_scope.h"
#include "core/window_system.h"

#include <algorithm>

namespace pm::controls {

namespace {

// ES_MARGIN: a thin sunken border and a little room before the text. Kept
// small because fields are often just one line of text high; the text may
// then reach into the border's rows rather than lose its middle.
constexpr int kBorder = 1;
constexpr int kPadding = 2;
constexpr int kCaretWidth = 2;

gfx::Rect clientRect(HWND hwnd) {
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    return gfx::Rect{r.xLeft, r.yBottom, r.xRight, r.yTop};
}

} // namespace

const EntryField::Layout& EntryField::layout() const {
    if (!layout_) {
        DisplayText display = makeDisplayText(text_);
        gfx::TextLine line(display.utf8, font_);
        layout_.emplace(Layout{std::move(display), std::move(line)});
    }
    return *layout_;
}

gfx::Rect EntryField::textRect() const {
    gfx::Rect r = clientRect(hwnd_);
    int border = (style_ & ES_MARGIN) ? kBorder : 0;
    int inset = border + ((style_ & ES_MARGIN) ? kPadding : 1);
    return gfx::Rect{r.xLeft + inset, r.yBottom + border, r.xRight - inset, r.yTop - border};
}

int EntryField::xOf(std::size_t pos) const {
    const Layout& l = layout();
    return l.line.xOfIndex(l.display.indexOf(pos));
}

std::size_t EntryField::posAtWindowX(int x) const {
    const Layout& l = layout();
    int index = l.line.indexAtX(x - textRect().xLeft + scrollX_);
    return l.display.rawOf(index);
}

// Jumps by a third of the width so that typing at the edge does not scroll
// at every character.
void EntryField::scrollToCursor() {
    int view = std::max(textRect().width() - kCaretWidth, 1);
    int caret = xOf(sel_.cursor);
    if (caret < scrollX_)
        scrollX_ = caret - view / 3;
    else if (caret > scrollX_ + view)
        scrollX_ = caret - view + view / 3;
    int widest = std::max(layout().line.width() - view, 0);
    scrollX_ = std::clamp(scrollX_, 0, std::max(widest, caret - view));
}

void EntryField::repaint() {
    WinInvalidateRect(hwnd_, nullptr, FALSE);
}

void EntryField::paint() {
    PaintScope paint(hwnd_);
    gfx::Painter* p = paint.painter();
    if (!p)
        return;
    gfx::Rect all = clientRect(hwnd_);
    const TextColors colors = textColors(hwnd_);
    p->fillRect(all, colors.background);
    if (style_ & ES_MARGIN)
        p->bevel(all, false, kBorder);

    gfx::Rect text = textRect();
    const Layout& l = layout();
    int x = text.xLeft - scrollX_;
    int lineBottom = text.yBottom + (text.height() - font_.height()) / 2;
    int lineTop = lineBottom + font_.height();
    int baseline = lineBottom + font_.descent();
    p->pushClip(text);
    p->drawTextLine(l.line, x, baseline, colors.text);
    if (!sel_.empty())
        p->drawTextLineRange(l.line, x, baseline, l.display.indexOf(sel_.min()),
                             l.display.indexOf(sel_.max()), colors.selectedText,
                             colors.selectedBackground, lineTop, lineBottom);
    p->popClip();
    if (caret_.visible()) {
        int cx = x + xOf(sel_.cursor);
        p->pushClip(gfx::Rect{text.xLeft - 1, text.yBottom, text.xRight + 1, text.yTop});
        p->fillRect(gfx::Rect{cx - 1, lineBottom, cx - 1 + kCaretWidth, lineTop}, colors.text);
        p->popClip();
    }
}

} // namespace pm::controls
