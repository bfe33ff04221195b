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

} // namespace

const EntryField::Layout& EntryField::layout() const {
    if (!layout_) {
        std::string shown = text_;
        shown.insert(sel_.cursor, composition_);
        DisplayText display = makeDisplayText(shown);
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

std::size_t EntryField::shownOf(std::size_t pos) const {
    return pos > sel_.cursor ? pos + composition_.size() : pos;
}

std::size_t EntryField::textOf(std::size_t shown) const {
    if (shown <= sel_.cursor)
        return shown;
    // Inside the composition is at the caret.
    return shown < sel_.cursor + composition_.size() ? sel_.cursor : shown - composition_.size();
}

int EntryField::xOf(std::size_t pos) const {
    const Layout& l = layout();
    return l.line.xOfIndex(l.display.indexOf(shownOf(pos)));
}

int EntryField::caretX() const {
    if (composition_.empty())
        return xOf(sel_.cursor);
    const Layout& l = layout();
    return l.line.xOfIndex(l.display.indexOf(sel_.cursor + compositionCaret_));
}

std::size_t EntryField::posAtWindowX(int x) const {
    const Layout& l = layout();
    int index = l.line.indexAtX(x - textRect().xLeft + scrollX_);
    return textOf(l.display.rawOf(index));
}

// Jumps by a third of the width so that typing at the edge does not scroll
// at every character.
void EntryField::scrollToCursor() {
    int view = std::max(textRect().width() - kCaretWidth, 1);
    int caret = caretX();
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
    std::optional<gfx::Rect> caret = paintText();
    // Told once the paint is over, as it takes the window system's lock.
    if (caret && WinQueryFocus(HWND_DESKTOP) == hwnd_)
        setTextInputArea(hwnd_, *caret);
}

std::optional<gfx::Rect> EntryField::paintText() {
    PaintScope paint(hwnd_);
    gfx::Painter* p = paint.painter();
    if (!p)
        return std::nullopt;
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
        p->drawTextLineRange(l.line, x, baseline, l.display.indexOf(shownOf(sel_.min())),
                             l.display.indexOf(shownOf(sel_.max())), colors.selectedText,
                             colors.selectedBackground, lineTop, lineBottom);
    if (!composition_.empty()) {
        // Underlined, as input methods' text being composed is everywhere.
        int from = x + xOf(sel_.cursor);
        int to = x + l.line.xOfIndex(l.display.indexOf(sel_.cursor + composition_.size()));
        int y = baseline - std::max(1, font_.descent() / 2);
        p->fillRect(gfx::Rect{from, y - 1, to, y}, colors.text);
    }
    p->popClip();
    const int cx = x + caretX();
    const gfx::Rect caret{cx - 1, lineBottom, cx - 1 + kCaretWidth, lineTop};
    if (shell_.caret().visible()) {
        p->pushClip(gfx::Rect{text.xLeft - 1, text.yBottom, text.xRight + 1, text.yTop});
        p->fillRect(caret, colors.text);
        p->popClip();
    }
    return caret;
}

} // namespace pm::controls
