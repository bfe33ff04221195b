// The entry field's keys and editing: caret moves, the limit, the clipboard.
#include "controls/clipboard_text.h"
#include "controls/control_window.h"
#include "controls/entry_field.h"
#include "controls/utf8_caret.h"
#include "controls/word_bounds.h"

namespace pm::controls {

MRESULT EntryField::onChar(MPARAM mp1, MPARAM mp2) {
    EditKey key = decodeEditKey(mp1, mp2);
    if (key.action != EditAction::None && apply(key)) {
        caret_.restart();
        return MRFROMSHORT(TRUE);
    }
    return WinDefWindowProc(hwnd_, WM_CHAR, mp1, mp2);
}

// False for the keys a one-line field does not use; they go to the owner.
bool EntryField::apply(const EditKey& key) {
    using A = EditAction;
    const std::size_t cur = sel_.cursor;
    const bool collapse = !key.extend && !sel_.empty();
    switch (key.action) {
    case A::CharLeft:
        moveCursor(collapse ? sel_.edge(false) : prevCharPos(text_, cur), key.extend);
        return true;
    case A::CharRight:
        moveCursor(collapse ? sel_.edge(true) : nextCharPos(text_, cur), key.extend);
        return true;
    case A::WordLeft:
        moveCursor(prevWordStart(text_, cur), key.extend);
        return true;
    case A::WordRight:
        moveCursor(nextWordStart(text_, cur), key.extend);
        return true;
    case A::LineStart:
    case A::TextStart:
        moveCursor(0, key.extend);
        return true;
    case A::LineEnd:
    case A::TextEnd:
        moveCursor(text_.size(), key.extend);
        return true;
    case A::SelectAll:
        select(0, text_.size());
        return true;
    case A::Copy:
        copy();
        return true;
    default:
        break;
    }
    if (readOnly_)
        return false;
    switch (key.action) {
    case A::Backspace:
        if (sel_.empty())
            eraseRange(prevCharPos(text_, cur), cur);
        else
            clear();
        return true;
    case A::DeleteWordLeft:
        if (sel_.empty())
            eraseRange(prevWordStart(text_, cur), cur);
        else
            clear();
        return true;
    case A::Delete:
        if (sel_.empty())
            eraseRange(cur, nextCharPos(text_, cur));
        else
            clear();
        return true;
    case A::Cut:
        cut();
        return true;
    case A::Paste:
        paste();
        return true;
    case A::Type:
        replaceSelection(utf8Of(key.ch), Origin::Typed);
        return true;
    default:
        return false;
    }
}

// Puts utf8 in place of the selection within the limit: typed text that
// does not fit is refused whole, pasted text is cut at the last character
// that fits. Either way the owner hears EN_OVERFLOW.
bool EntryField::replaceSelection(std::string_view utf8, Origin origin) {
    std::size_t kept = text_.size() - sel_.length();
    std::size_t room = limit_ > kept ? limit_ - kept : 0;
    bool overflow = utf8.size() > room;
    if (overflow) {
        if (origin == Origin::Typed) {
            notifyOwner(hwnd_, EN_OVERFLOW);
            return false;
        }
        utf8 = utf8.substr(0, cutAtChar(utf8, room));
    }
    if (!utf8.empty() || !sel_.empty()) {
        std::size_t at = sel_.min();
        text_.replace(at, sel_.length(), utf8);
        sel_.moveTo(at + utf8.size(), false);
        changed();
    }
    if (overflow)
        notifyOwner(hwnd_, EN_OVERFLOW);
    return !overflow;
}

void EntryField::eraseRange(std::size_t from, std::size_t to) {
    if (from >= to)
        return;
    text_.erase(from, to - from);
    sel_.moveTo(from, false);
    changed();
}

void EntryField::setText(std::string_view text) {
    std::string next(text.substr(0, cutAtChar(text, limit_)));
    bool differs = next != text_;
    text_ = std::move(next);
    sel_.moveTo(text_.size(), false);
    if (differs) {
        changed();
    } else {
        scrollToCursor();
        repaint();
    }
}

void EntryField::moveCursor(std::size_t pos, bool extend) {
    sel_.moveTo(pos, extend);
    scrollToCursor();
    repaint();
}

void EntryField::select(std::size_t anchor, std::size_t cursor) {
    sel_.set(snapToChar(text_, anchor), snapToChar(text_, cursor));
    scrollToCursor();
    repaint();
}

bool EntryField::copy() const {
    if (sel_.empty())
        return false;
    copyToClipboard(std::string_view(text_).substr(sel_.min(), sel_.length()));
    return true;
}

bool EntryField::cut() {
    if (readOnly_ || !copy())
        return false;
    return clear();
}

bool EntryField::paste() {
    if (readOnly_)
        return false;
    auto text = textFromClipboard();
    if (!text)
        return false;
    replaceSelection(singleLineText(*text), Origin::Pasted);
    return true;
}

bool EntryField::clear() {
    if (readOnly_ || sel_.empty())
        return false;
    eraseRange(sel_.min(), sel_.max());
    return true;
}

void EntryField::changed() {
    changed_ = true;
    layout_.reset();
    scrollToCursor();
    repaint();
    notifyOwner(hwnd_, EN_CHANGE);
}

} // namespace pm::controls
