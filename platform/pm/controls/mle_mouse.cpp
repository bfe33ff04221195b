// The multi-line edit control's mouse handling and scrolling by scroll bar,
// wheel and scroll messages.
#include "controls/mle.h"
#include "core/window_system.h"

namespace pm::controls {

namespace {

constexpr ULONG kRepeatDelay = 350; // ms before a held scroll click repeats
// Once the delay has passed, a held click steps at most 20 times a second.
constexpr ULONG kRepeatPeriod = 50;

} // namespace

MRESULT Mle::onMouse(ULONG msg, MPARAM mp1, MPARAM mp2) {
    // The coordinates are signed: while the mouse is captured, a point left of or below the window
    // is negative.
    const int x = static_cast<SHORT>(SHORT1FROMMP(mp1));
    const int y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    // Kept for onRepeatTimer, which gets no position of its own.
    mouseX_ = x;
    mouseY_ = y;
    switch (msg) {
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        // A quick second click on a bar arrives as a double click. It has to step the bar like the
        // first one, so both messages are handled alike here.
        if (vbar_.rect().contains(x, y)) {
            WinSetFocus(HWND_DESKTOP, hwnd_);
            pressBar(vbar_, x, y);
        } else if (hbar_.rect().contains(x, y)) {
            WinSetFocus(HWND_DESKTOP, hwnd_);
            pressBar(hbar_, x, y);
        } else if (!textRect_.contains(x, y)) {
            WinSetFocus(HWND_DESKTOP, hwnd_);
        } else if (msg == WM_BUTTON1DOWN) {
            shell_.press(x, y, (SHORT2FROMMP(mp2) & KC_SHIFT) != 0);
        } else {
            shell_.doubleClick(x, y);
        }
        break;
    case WM_MOUSEMOVE:
        // The I-beam stays while a selection is dragged outside the text, and the arrow stays
        // while a bar is dragged across the text.
        setPointer(hwnd_, shell_.selecting() || (drag_ == Drag::None && textRect_.contains(x, y))
                              ? host::Cursor::IBeam
                              : host::Cursor::Arrow);
        if (shell_.selecting()) {
            shell_.moveTo(x, y);
        } else if (drag_ == Drag::Thumb) {
            ScrollBar& bar = dragVertical_ ? vbar_ : hbar_;
            // Subtracting grab_ keeps the thumb at the point where it was seized. Pressed at 40
            // with the thumb starting at 30, grab_ is 10; moving to 55 asks for a thumb start of
            // 45.
            auto pos = bar.posForThumbAt(bar.along(x, y) - grab_);
            if (dragVertical_)
                scrollTo(static_cast<std::ptrdiff_t>(pos), xOffset_);
            else
                scrollTo(static_cast<std::ptrdiff_t>(topLine_), static_cast<int>(pos));
        }
        break;
    case WM_BUTTON1UP:
        shell_.release();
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
    // The bar is recognized by its address, so callers must pass vbar_ or hbar_ itself.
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
        // The first step comes at once; the timer only adds further ones if the button stays down.
        stepBar(dragVertical_, pressed_);
        WinStartTimer(NULLHANDLE, hwnd_, ScrollBar::kRepeatTimer, kRepeatDelay);
    }
    invalidateRect(bar.rect());
}

// A page keeps some of the old view in sight: 20 visible lines move by 19, and 400 pixels by 360.
// The lower limits make even a tiny view move. Nothing is checked against the ends here, as
// scrollTo clamps.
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
    // A tick may still arrive after the button went up; it must not scroll.
    if (drag_ != Drag::Repeat) {
        WinStopTimer(NULLHANDLE, hwnd_, ScrollBar::kRepeatTimer);
        return;
    }
    const ScrollBar& bar = dragVertical_ ? vbar_ : hbar_;
    // Off the pressed part the steps pause but the timer runs on, so moving back resumes them. A
    // held page click likewise pauses once hit reports the thumb under the pointer.
    if (bar.hit(mouseX_, mouseY_) == pressed_)
        stepBar(dragVertical_, pressed_);
    // Starting the same timer again replaces the longer first delay with the short period.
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
        // Here pos is a line for the vertical bar and a pixel offset for the horizontal one; the
        // other commands ignore it.
        if (vertical)
            scrollTo(pos, xOffset_);
        else
            scrollTo(static_cast<std::ptrdiff_t>(topLine_), pos);
        break;
    }
}

} // namespace pm::controls
