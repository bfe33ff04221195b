// The entry field's text as the editing engine sees it: one line within a
// byte limit.
#include "controls/clipboard_text.h"
#include "controls/control_window.h"
#include "controls/entry_field.h"
#include "controls/utf8_caret.h"
#include "controls/word_bounds.h"

namespace pm::controls {

void EntryField::onComposition() {
    Composition c = composition();
    if (readOnly_)
        c = Composition{}; // nothing to compose into
    if (c.utf8 == composition_ && c.caret == compositionCaret_)
        return;
    composition_ = std::move(c.utf8);
    compositionCaret_ = c.caret;
    shell_.caret().restart(); // steady while the user composes, as while typing
    layout_.reset();
    scrollToCursor();
    repaint();
}

std::string EntryField::textIn(std::size_t from, std::size_t to) const {
    return text_.substr(from, to - from);
}

std::size_t EntryField::charBefore(std::size_t pos) const {
    return prevCharPos(text_, pos);
}

std::size_t EntryField::charAfter(std::size_t pos) const {
    return nextCharPos(text_, pos);
}

std::size_t EntryField::wordBefore(std::size_t pos) const {
    return prevWordStart(text_, pos);
}

std::size_t EntryField::wordAfter(std::size_t pos) const {
    return nextWordStart(text_, pos);
}

Span EntryField::wordAround(std::size_t pos) const {
    return wordAt(text_, pos);
}

void EntryField::showCursor() {
    scrollToCursor();
    repaint();
}

std::string EntryField::pastable(std::string_view clipboard) const {
    return singleLineText(clipboard);
}

// Puts utf8 in place of [from, to) within the limit: typed text that does
// not fit is refused whole, pasted text is cut at the last character that
// fits. Either way the owner hears EN_OVERFLOW.
std::size_t EntryField::replace(std::size_t from, std::size_t to, std::string_view utf8,
                                EditOrigin origin) {
    std::size_t kept = text_.size() - (to - from);
    std::size_t room = limit_ > kept ? limit_ - kept : 0;
    bool overflow = utf8.size() > room;
    if (overflow) {
        if (origin == EditOrigin::Typed) {
            notifyOwner(hwnd_, EN_OVERFLOW);
            return 0;
        }
        utf8 = utf8.substr(0, cutAtChar(utf8, room));
    }
    if (!utf8.empty() || from != to) {
        text_.replace(from, to - from, utf8);
        sel_.moveTo(from + utf8.size(), false);
        changed();
    }
    if (overflow)
        notifyOwner(hwnd_, EN_OVERFLOW);
    return utf8.size();
}

void EntryField::setText(std::string_view text) {
    std::string next(text.substr(0, cutAtChar(text, limit_)));
    bool differs = next != text_;
    text_ = std::move(next);
    sel_.moveTo(text_.size(), false);
    layout_.reset();
    if (differs) {
        changed();
    } else {
        scrollToCursor();
        repaint();
    }
}

void EntryField::moveCaret(std::size_t pos, bool extend) {
    sel_.moveTo(pos, extend);
    if (!composition_.empty())
        layout_.reset();
    scrollToCursor();
    repaint();
}

void EntryField::select(std::size_t anchor, std::size_t cursor) {
    sel_.set(snapToChar(text_, anchor), snapToChar(text_, cursor));
    if (!composition_.empty())
        layout_.reset();
    scrollToCursor();
    repaint();
}

void EntryField::changed() {
    changed_ = true;
    layout_.reset();
    scrollToCursor();
    repaint();
    notifyOwner(hwnd_, EN_CHANGE);
}

} // namespace pm::controls
