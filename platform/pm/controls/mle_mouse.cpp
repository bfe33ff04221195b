// The multi-line edit control's mouse handling and scrolling by scroll bar,
// wheel and scroll messages.
#include "controls/mle.h"
#include "controls/word_bounds.h"
#include "core/window_system.h"

namespace pm::controls {

namespace {

constexpr std::size_t kWordWindow = 4096; // bytes around a double-click searched for its word
constexpr ULONG kRepeatDelay = 350;       // ms before a held scroll click repeats
constexpr ULONG kRepeatPeriod = 50;

} // namespace

MRESULT Mle::onMouse(ULONG msg, MPARAM mp1, MPARAM mp2) {
    const int x = static_cast<SHORT>(SHORT1FROMMP(mp1));
    const int y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    mouseX_ = x;
    mouseY_ = y;
    switch (msg) {
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        WinSetFocus(HWND_DESKTOP, hwnd_);
        if (vbar_.rect().contains(x, y)) {
            pressBar(vbar_, x, y);
        } else if (hbar_.rect().contains(x, y)) {
            pressBar(hbar_, x, y);
        } else if (textRect_.contains(x, y)) {
            std::size_t pos = posAtPoint(x, y);
            if (msg == WM_BUTTON1DOWN)
                clicks_.pressed();
            if (msg == WM_BUTTON1DBLCLK && clicks_.doubleClicked()) {
                // A triple click takes the whole line, its line end too.
                std::size_t line = text_.lineOf(pos);
                std::size_t next =
                    line + 1 < text_.lineCount() ? text_.lineStart(line + 1) : text_.size();
                select(text_.lineStart(line), next);
                scrollToCursor();
                drag_ = Drag::None;
            } else if (msg == WM_BUTTON1DBLCLK) {
                std::size_t line = text_.lineOf(pos);
                std::size_t start = text_.lineStart(line), end = text_.lineEnd(line);
                std::size_t from = pos - std::min(pos - start, kWordWindow);
                std::string w = text_.copy(from, std::min(end, pos + kWordWindow));
                Span word = wordAt(w, pos - from);
                select(from + word.from, from + word.to);
                scrollToCursor();
                drag_ = Drag::None;
            } else {
                moveCaret(pos, (SHORT2FROMMP(mp2) & KC_SHIFT) != 0);
                drag_ = Drag::Text;
            }
            WinSetCapture(HWND_DESKTOP, hwnd_);
        }
        break;
    case WM_MOUSEMOVE:
        setPointer(hwnd_, drag_ == Drag::Text || (drag_ == Drag::None && textRect_.contains(x, y))
                              ? host::Cursor::IBeam
                              : host::Cursor::Arrow);
        if (drag_ == Drag::Text) {
            moveCaret(posAtPoint(x, y), true);
        } else if (drag_ == Drag::Thumb) {
            ScrollBar& bar = dragVertical_ ? vbar_ : hbar_;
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
        if (vertical)
            scrollTo(pos, xOffset_);
        else
            scrollTo(static_cast<std::ptrdiff_t>(topLine_), pos);
        break;
    }
}

} // namespace pm::controls
