// The blinking of a text control's caret: shown while the control has the
// focus, blinking at the system's cursor rate, and steady again at once
// after each input so that it never hides while the user types.
#pragma once

#include "pmwin.h"

namespace pm::controls {

class CaretBlink {
public:
    static constexpr ULONG kTimerId = 0x7F01;

    explicit CaretBlink(HWND hwnd) : hwnd_(hwnd) {}
    ~CaretBlink();
    CaretBlink(const CaretBlink&) = delete;
    CaretBlink& operator=(const CaretBlink&) = delete;

    void setFocus(bool focused);
    void restart();
    // True if the timer was the caret's; the caret then changed its state.
    bool onTimer(ULONG id);
    bool visible() const { return focused_ && on_; }

private:
    HWND hwnd_;
    bool focused_ = false;
    bool on_ = true;
};

} // namespace pm::controls
