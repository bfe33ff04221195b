// The multi-line edit control's text as the editing engine sees it: lines
// with their breaks, vertical moves that keep a column, and the clipboard
// taking text as it is.
#include "controls/mle.h"
#include "controls/utf8_caret.h"
#include "controls/word_bounds.h"

namespace pm::controls {

namespace {

constexpr std::size_t kCharWindow = 8;    // bytes around the caret for a character step
constexpr std::size_t kWordWindow = 4096; // for word moves; longer words end there

} // namespace

std::string Mle::textIn(std::size_t from, std::size_t to) const {
    return text_.copy(from, to);
}

// A line break (LF, CR LF or CR) is one step.
std::size_t Mle::charBefore(std::size_t pos) const {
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

std::size_t Mle::charAfter(std::size_t pos) const {
    std::size_t line = text_.lineOf(pos);
    std::size_t end = text_.lineEnd(line);
    if (pos >= end)
        return line + 1 < text_.lineCount() ? text_.lineStart(line + 1) : text_.size();
    std::string w = text_.copy(pos, std::min(end, pos + kCharWindow));
    return pos + nextCharPos(w, 0);
}

std::size_t Mle::wordBefore(std::size_t pos) const {
    std::size_t line = text_.lineOf(pos);
    std::size_t start = text_.lineStart(line);
    if (pos <= start)
        return line > 0 ? text_.lineEnd(line - 1) : 0;
    pos = std::min(pos, text_.lineEnd(line));
    std::size_t from = pos - std::min(pos - start, kWordWindow);
    std::string w = text_.copy(from, pos);
    return from + prevWordStart(w, w.size());
}

std::size_t Mle::wordAfter(std::size_t pos) const {
    std::size_t line = text_.lineOf(pos);
    std::size_t end = text_.lineEnd(line);
    if (pos >= end)
        return line + 1 < text_.lineCount() ? text_.lineStart(line + 1) : text_.size();
    std::string w = text_.copy(pos, std::min(end, pos + kWordWindow));
    return pos + nextWordStart(w, 0);
}

// A double click's word is looked for in a window around it: a word longer
// than that is taken in part.
Span Mle::wordAround(std::size_t pos) const {
    std::size_t line = text_.lineOf(pos);
    std::size_t start = text_.lineStart(line), end = text_.lineEnd(line);
    std::size_t from = pos - std::min(pos - start, kWordWindow);
    std::string w = text_.copy(from, std::min(end, pos + kWordWindow));
    Span word = wordAt(w, pos - from);
    return Span{from + word.from, from + word.to};
}

// A triple click takes the whole line, its line end too.
Span Mle::lineAround(std::size_t pos) const {
    std::size_t line = text_.lineOf(pos);
    std::size_t next = line + 1 < text_.lineCount() ? text_.lineStart(line + 1) : text_.size();
    return Span{text_.lineStart(line), next};
}

std::size_t Mle::lineStartAt(std::size_t pos) const {
    return text_.lineStart(text_.lineOf(pos));
}

std::size_t Mle::lineEndAt(std::size_t pos) const {
    return text_.lineEnd(text_.lineOf(pos));
}

bool Mle::takes(EditAction action) const {
    return action == EditAction::Newline ||
           (action == EditAction::Tab && !(style_ & MLS_IGNORETAB));
}

std::string Mle::pastable(std::string_view clipboard) const {
    return std::string(clipboard);
}

void Mle::moveCaret(std::size_t pos, bool extend) {
    Selection next = sel_;
    next.moveTo(pos, extend);
    select(next.anchor, next.cursor);
    scrollToCursor();
}

bool Mle::moveLines(std::ptrdiff_t count, bool pages, bool extend) {
    const int goal = goalX_;
    if (pages) {
        count *= std::max(visibleLines() - 1, 1);
        std::size_t pos = lineMove(count);
        scrollTo(static_cast<std::ptrdiff_t>(topLine_) + count, xOffset_);
        moveCaret(pos, extend);
    } else {
        moveCaret(lineMove(count), extend);
    }
    goalX_ = goal; // the column the vertical moves started from stays
    return true;
}

std::size_t Mle::replace(std::size_t from, std::size_t to, std::string_view bytes, EditOrigin) {
    splice(from, to, bytes, true);
    scrollToCursor();
    return bytes.size();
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
