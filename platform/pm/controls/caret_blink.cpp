/*
 * Runs one window timer while the focus is held and flips the caret's on state at each tick;
 * gaining the focus or restarting shows it at once.
 */
#include "controls/caret_blink.h"

namespace pm::controls {

namespace {

ULONG blinkPeriod() {
    LONG rate = WinQuerySysValue(HWND_DESKTOP, SV_CURSORRATE);
    return rate > 0 ? static_cast<ULONG>(rate) : 530;
}

} // namespace

CaretBlink::~CaretBlink() {
    if (focused_)
        WinStopTimer(NULLHANDLE, hwnd_, kTimerId);
}

void CaretBlink::setFocus(bool focused) {
    focused_ = focused;
    on_ = true;
    if (focused)
        WinStartTimer(NULLHANDLE, hwnd_, kTimerId, blinkPeriod());
    else
        WinStopTimer(NULLHANDLE, hwnd_, kTimerId);
}

void CaretBlink::restart() {
    on_ = true;
    // Starting the same timer id again begins a full period, so the caret stays shown that long
    // after input.
    if (focused_)
        WinStartTimer(NULLHANDLE, hwnd_, kTimerId, blinkPeriod());
}

bool CaretBlink::onTimer(ULONG id) {
    if (id != kTimerId)
        return false;
    on_ = !on_;
    return true;
}

} // namespace pm::controls
