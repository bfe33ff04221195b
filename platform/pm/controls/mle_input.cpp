// The multi-line edit control's keyboard and mouse handling.
#include "controls/line_view.h"
#include "controls/mle.h"
#include "controls/utf8_caret.h"
#include "controls/word_bounds.h"
#include "core/window_system.h"

namespace pm::controls {

namespace {

constexpr std::size_t kCharWindow = 8;    // bytes around the caret for a character step
constexpr std::size_t kWordWindow = 4096; // for word moves; longer words end there
constexpr ULONG kRepeatDelay = 350;       // ms before a held scroll click repeats
constexpr ULONG kRepeatPeriod = 50;

} // namespace

// A key that apply() turns down goes to the default procedure, just like one that means nothing to
// the editor. A used key restarts the caret's blinking.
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
    // With text selected, a plain Left or Right only drops the selection and puts the caret at one
    // of its edges, without a further step.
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
        // One line of the old page stays in view for orientation: 20 visible lines move by 19. A
        // view of one line still moves by 1.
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
    // Select All and Copy are handled here rather than in edit(), because they must also work in a
    // read-only control.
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
    // Returning false sends the key on to the default procedure instead of swallowing it.
    if (readOnly_)
        return false;
    const std::size_t cur = sel_.cursor;
    switch (key.action) {
    case A::Backspace:
    case A::Delete:
    case A::DeleteWordLeft:
        // With a selection, all three keys delete just that and no neighbouring character or word.
        if (!sel_.empty()) {
            clear();
            return true;
        }
        // Delete removes from the caret forwards, the other two from an earlier position up to the
        // caret. At the start or end of the text the range is empty.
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
        // With this style Tab isn't typed but passed on, as for a key the control doesn't use.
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

// Works on a copy and hands it to select(), which compares it with the old selection to find the
// lines to redraw.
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
    // A position after the line's end but before the next line's start is inside the break,
    // between CR and LF; it goes back to before the CR.
    std::size_t end = text_.lineEnd(line);
    if (pos > end)
        return end;
    // Only a few bytes are copied, and none from before the line's start, however long the line
    // is. With the line at 100, pos 150 copies from 142 and pos 103 from 100. The result of
    // prevCharPos() counts from the copy's start, so from is added back.
    std::size_t from = pos - std::min(pos - start, kCharWindow);
    std::string w = text_.copy(from, pos);
    return from + prevCharPos(w, w.size());
}

std::size_t Mle::charRight(std::size_t pos) const {
    std::size_t line = text_.lineOf(pos);
    std::size_t end = text_.lineEnd(line);
    // At the end of a line the step goes over the whole break to the next line, or stays at the
    // end of the text on the last one.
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
    // Keeps a position inside the line break out of the copied text, so the search sees only the
    // line's own bytes.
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

MRESULT Mle::onMouse(ULONG msg, MPARAM mp1, MPARAM mp2) {
    // The cast to SHORT keeps the sign: while the mouse is captured, a drag can go left of or
    // below the window, where coordinates are negative.
    const int x = static_cast<SHORT>(SHORT1FROMMP(mp1));
    const int y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    mouseX_ = x;
    mouseY_ = y;
    switch (msg) {
    case WM_BUTTON1DOWN:
    // On the scroll bars a double-click counts as another press, so quick clicks each take a step.
    case WM_BUTTON1DBLCLK:
        WinSetFocus(HWND_DESKTOP, hwnd_);
        if (vbar_.rect().contains(x, y)) {
            pressBar(vbar_, x, y);
        } else if (hbar_.rect().contains(x, y)) {
            pressBar(hbar_, x, y);
        } else if (textRect_.contains(x, y)) {
            std::size_t pos = posAtPoint(x, y);
            if (msg == WM_BUTTON1DBLCLK) {
                std::size_t line = text_.lineOf(pos);
                std::size_t start = text_.lineStart(line), end = text_.lineEnd(line);
                // The word is looked for in a window on both sides of the hit, cut at the line's
                // ends. With the line starting at 10000 and pos 15000, the copy starts at 10904,
                // and a word found at 4090 to 4100 in it is selected as 14994 to 15004.
                std::size_t from = pos - std::min(pos - start, kWordWindow);
                std::string w = text_.copy(from, std::min(end, pos + kWordWindow));
                Span word = wordAt(w, pos - from);
                select(from + word.from, from + word.to);
                scrollToCursor();
                // The button is still down, but moving the mouse now must not change the selected
                // word.
                drag_ = Drag::None;
            } else {
                moveCursor(pos, (SHORT2FROMMP(mp2) & KC_SHIFT) != 0);
                drag_ = Drag::Text;
            }
            // The capture keeps moves and the release coming here when the pointer leaves the
            // window.
            WinSetCapture(HWND_DESKTOP, hwnd_);
        }
        break;
    case WM_MOUSEMOVE:
        // The pointer's shape follows what was started: an I-beam during a text drag even outside
        // the text, an arrow during a bar drag even over it.
        setPointer(hwnd_, drag_ == Drag::Text || (drag_ == Drag::None && textRect_.contains(x, y))
                              ? host::Cursor::IBeam
                              : host::Cursor::Arrow);
        if (drag_ == Drag::Text) {
            moveCursor(posAtPoint(x, y), true);
        } else if (drag_ == Drag::Thumb) {
            ScrollBar& bar = dragVertical_ ? vbar_ : hbar_;
            // Taking off grab_ keeps the thumb from jumping under the pointer: gripped at 46 with
            // its start at 40, grab_ is 6, and a move to 60 puts the start at 54.
            auto pos = bar.posForThumbAt(bar.along(x, y) - grab_);
            if (dragVertical_)
                scrollTo(static_cast<std::ptrdiff_t>(pos), xOffset_);
            else
                scrollTo(static_cast<std::ptrdiff_t>(topLine_), static_cast<int>(pos));
        }
        break;
    case WM_BUTTON1UP:
        if (WinQueryCapture(HWND_DESKTOP) == hwnd_)
            WinSetCapture(HWND_DESKTOP, NULLHANDLE);
        if (drag_ == Drag::Repeat || drag_ == Drag::Thumb) {
            WinStopTimer(NULLHANDLE, hwnd_, ScrollBar::kRepeatTimer);
            // The bar is redrawn because its pressed part is let go just below.
            invalidateRect((dragVertical_ ? vbar_ : hbar_).rect());
        }
        drag_ = Drag::None;
        pressed_ = ScrollBar::Part::None;
        break;
    }
    return MRFROMSHORT(TRUE);
}

void Mle::pressBar(ScrollBar& bar, int x, int y) {
    dragVertical_ = &bar == &vbar_;
    pressed_ = bar.hit(x, y);
    if (pressed_ == ScrollBar::Part::None)
        return;
    WinSetCapture(HWND_DESKTOP, hwnd_);
    if (pressed_ == ScrollBar::Part::Thumb) {
        drag_ = Drag::Thumb;
        grab_ = bar.along(x, y) - bar.thumbStart();
    } else {
        // The first step comes at once and further ones only after the longer delay, so a short
        // click moves just one step.
        drag_ = Drag::Repeat;
        stepBar(dragVertical_, pressed_);
        WinStartTimer(NULLHANDLE, hwnd_, ScrollBar::kRepeatTimer, kRepeatDelay);
    }
    invalidateRect(bar.rect());
}

void Mle::stepBar(bool vertical, ScrollBar::Part part) {
    using P = ScrollBar::Part;
    const bool less = part == P::LessArrow || part == P::LessPage;
    const bool page = part == P::LessPage || part == P::MorePage;
    if (vertical) {
        std::ptrdiff_t n = page ? std::max(visibleLines() - 1, 1) : 1;
        scrollTo(static_cast<std::ptrdiff_t>(topLine_) + (less ? -n : n), xOffset_);
    } else {
        // A page keeps a tenth of the width in view: 400 pixels move by 360. An arrow moves two
        // average characters.
        int n = page ? std::max(viewWidth() * 9 / 10, cellWidth_) : 2 * cellWidth_;
        scrollTo(static_cast<std::ptrdiff_t>(topLine_), xOffset_ + (less ? -n : n));
    }
}

void Mle::onRepeatTimer() {
    if (drag_ != Drag::Repeat) {
        WinStopTimer(NULLHANDLE, hwnd_, ScrollBar::kRepeatTimer);
        return;
    }
    const ScrollBar& bar = dragVertical_ ? vbar_ : hbar_;
    // Steps are taken only while the pointer is on the part that was pressed, so paging stops when
    // the thumb arrives under it. The timer runs on, and coming back to the part resumes the
    // steps.
    if (bar.hit(mouseX_, mouseY_) == pressed_)
        stepBar(dragVertical_, pressed_);
    WinStartTimer(NULLHANDLE, hwnd_, ScrollBar::kRepeatTimer, kRepeatPeriod);
}

void Mle::onScroll(bool vertical, USHORT cmd, SHORT pos) {
    using P = ScrollBar::Part;
    switch (cmd) {
    case SB_LINEUP:
        stepBar(vertical, P::LessArrow);
        break;
    case SB_LINEDOWN:
        stepBar(vertical, P::MoreArrow);
        break;
    case SB_PAGEUP:
        stepBar(vertical, P::LessPage);
        break;
    case SB_PAGEDOWN:
        stepBar(vertical, P::MorePage);
        break;
    case SB_SLIDERTRACK:
    case SB_SLIDERPOSITION:
        // The position is a line number for the vertical bar and a pixel offset for the horizontal
        // one; the other direction keeps its place.
        if (vertical)
            scrollTo(pos, xOffset_);
        else
            scrollTo(static_cast<std::ptrdiff_t>(topLine_), pos);
        break;
    }
}

} // namespace pm::controls
