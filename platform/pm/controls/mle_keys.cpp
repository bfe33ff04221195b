// The multi-line edit control's keys: moves, selection and editing.
#include "controls/mle.h"
#include "controls/utf8_caret.h"
#include "controls/word_bounds.h"

namespace pm::controls {

namespace {

constexpr std::size_t kCharWindow = 8;    // bytes around the caret for a character step
constexpr std::size_t kWordWindow = 4096; // for word moves; longer words end there

} // namespace

MRESULT Mle::onChar(MPARAM mp1, MPARAM mp2) {
    EditKey key = decodeEditKey(mp1, mp2);
    if (key.action != EditAction::None && apply(key)) {
        caret_.restart();
        return MRFROMSHORT(TRUE);
    }
    return WinDefWindowProc(hwnd_, WM_CHAR, mp1, mp2);
}

// False for keys the control does not use, which go to the owner.
bool Mle::apply(const EditKey& key) {
    using A = EditAction;
    const std::size_t cur = sel_.cursor;
    const bool collapse = !key.extend && !sel_.empty();
    switch (key.action) {
    case A::CharLeft:
        moveCursor(collapse ? sel_.edge(false) : charLeft(cur), key.extend);
        return true;
    case A::CharRight:
        moveCursor(collapse ? sel_.edge(true) : charRight(cur), key.extend);
        return true;
    case A::WordLeft:
        moveCursor(wordLeft(cur), key.extend);
        return true;
    case A::WordRight:
        moveCursor(wordRight(cur), key.extend);
        return true;
    case A::LineStart:
        moveCursor(text_.lineStart(text_.lineOf(cur)), key.extend);
        return true;
    case A::LineEnd:
        moveCursor(text_.lineEnd(text_.lineOf(cur)), key.extend);
        return true;
    case A::TextStart:
        moveCursor(0, key.extend);
        return true;
    case A::TextEnd:
        moveCursor(text_.size(), key.extend);
        return true;
    case A::LineUp:
    case A::LineDown: {
        // A read-only pane has no caret to steer line by line: plain Up and
        // Down belong to the owner (a command history, say); with Shift
        // they still select.
        if (readOnly_ && !key.extend)
            return false;
        int goal = goalX_;
        moveCursor(lineMove(key.action == A::LineUp ? -1 : 1), key.extend);
        goalX_ = goal;
        return true;
    }
    case A::PageUp:
    case A::PageDown: {
        std::ptrdiff_t page = std::max(visibleLines() - 1, 1);
        if (key.action == A::PageUp)
            page = -page;
        int goal = goalX_;
        std::size_t pos = lineMove(page);
        scrollTo(static_cast<std::ptrdiff_t>(topLine_) + page, xOffset_);
        moveCursor(pos, key.extend);
        goalX_ = goal;
        return true;
    }
    case A::SelectAll:
        select(0, text_.size());
        return true;
    case A::Copy:
        copy();
        return true;
    default:
        return edit(key);
    }
}

bool Mle::edit(const EditKey& key) {
    using A = EditAction;
    if (readOnly_)
        return false;
    const std::size_t cur = sel_.cursor;
    switch (key.action) {
    case A::Backspace:
    case A::Delete:
    case A::DeleteWordLeft:
        if (!sel_.empty()) {
            clear();
            return true;
        }
        if (key.action == A::Delete)
            replace(cur, charRight(cur), {}, true);
        else
            replace(key.action == A::Backspace ? charLeft(cur) : wordLeft(cur), cur, {}, true);
        break;
    case A::Cut:
        cut();
        break;
    case A::Paste:
        paste();
        break;
    case A::Newline:
        insertAtSelection("\n");
        break;
    case A::Tab:
        if (style_ & MLS_IGNORETAB)
            return false;
        insertAtSelection("\t");
        break;
    case A::Type:
        insertAtSelection(utf8Of(key.ch));
        break;
    default:
        return false;
    }
    scrollToCursor();
    return true;
}

void Mle::moveCursor(std::size_t pos, bool extend) {
    Selection next = sel_;
    next.moveTo(pos, extend);
    select(next.anchor, next.cursor);
    scrollToCursor();
}

// A line break (LF, CR LF or CR) is one step.
std::size_t Mle::charLeft(std::size_t pos) const {
    std::size_t line = text_.lineOf(pos);
    std::size_t start = text_.lineStart(line);
    if (pos <= start)
        return line > 0 ? text_.lineEnd(line - 1) : 0;
    std::size_t end = text_.lineEnd(line);
    if (pos > end)
        return end;
    std::size_t from = pos - std::min(pos - start, kCharWindow);
    std::string w = text_.copy(from, pos);
    return from + prevCharPos(w, w.size());
}

std::size_t Mle::charRight(std::size_t pos) const {
    std::size_t line = text_.lineOf(pos);
    std::size_t end = text_.lineEnd(line);
    if (pos >= end)
        return line + 1 < text_.lineCount() ? text_.lineStart(line + 1) : text_.size();
    std::string w = text_.copy(pos, std::min(end, pos + kCharWindow));
    return pos + nextCharPos(w, 0);
}

std::size_t Mle::wordLeft(std::size_t pos) const {
    std::size_t line = text_.lineOf(pos);
    std::size_t start = text_.lineStart(line);
    if (pos <= start)
        return line > 0 ? text_.lineEnd(line - 1) : 0;
    pos = std::min(pos, text_.lineEnd(line));
    std::size_t from = pos - std::min(pos - start, kWordWindow);
    std::string w = text_.copy(from, pos);
    return from + prevWordStart(w, w.size());
}

std::size_t Mle::wordRight(std::size_t pos) const {
    std::size_t line = text_.lineOf(pos);
    std::size_t end = text_.lineEnd(line);
    if (pos >= end)
        return line + 1 < text_.lineCount() ? text_.lineStart(line + 1) : text_.size();
    std::string w = text_.copy(pos, std::min(end, pos + kWordWindow));
    return pos + nextWordStart(w, 0);
}

// The position lines away from the cursor's line, as near as can be to the
// column the vertical moves started from.
std::size_t Mle::lineMove(std::ptrdiff_t lines) {
    auto line = static_cast<std::ptrdiff_t>(text_.lineOf(sel_.cursor));
    auto last = static_cast<std::ptrdiff_t>(text_.lineCount()) - 1;
    std::ptrdiff_t target = std::clamp<std::ptrdiff_t>(line + lines, 0, last);
    if (goalX_ < 0)
        goalX_ = caretX(sel_.cursor);
    return posInLine(static_cast<std::size_t>(target), goalX_);
}

} // namespace pm::controls
