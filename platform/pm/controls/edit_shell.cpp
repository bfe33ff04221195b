// The keys, caret and mouse that the text controls share.
#include "controls/edit_engine.h"

#include "controls/clipboard_text.h"

namespace pm::controls {

bool EditShell::key(MPARAM mp1, MPARAM mp2) {
    // Comparing the selection before and after keeps keys that leave it as it was, such as Copy,
    // from offering it again.
    const Selection before = text_.selection();
    if (!applyEdit(text_, decodeEditKey(mp1, mp2)))
        return false;
    const Selection after = text_.selection();
    if (after.anchor != before.anchor || after.cursor != before.cursor)
        offerSelection();
    caret_.restart();
    return true;
}

void EditShell::offerSelection() {
    const Selection sel = text_.selection();
    // An empty selection offers nothing, so collapsing one does not withdraw what was offered
    // earlier.
    if (!sel.empty())
        offerAsPrimary(text_.textIn(sel.min(), sel.max()));
}

void EditShell::capture() {
    if (WinQueryFocus(HWND_DESKTOP) != hwnd_)
        WinSetFocus(HWND_DESKTOP, hwnd_);
    if (WinQueryCapture(HWND_DESKTOP) != hwnd_)
        WinSetCapture(HWND_DESKTOP, hwnd_);
}

void EditShell::press(int x, int y, bool extend) {
    capture();
    ++presses_;
    text_.moveCaret(text_.posAtPoint(x, y), extend);
    selecting_ = true;
    caret_.restart();
}

void EditShell::doubleClick(int x, int y) {
    capture();
    // Two clicks arrive as press, press, double-click: the count is 2 and a word is selected. A
    // third adds one press and a double-click: the count is 1 and the line is selected.
    const bool triple = followsDouble_ && presses_ == 1;
    presses_ = 0;
    followsDouble_ = true;
    const std::size_t pos = text_.posAtPoint(x, y);
    const Span span = triple ? text_.lineAround(pos) : text_.wordAround(pos);
    text_.select(span.from, span.to);
    text_.showCursor();
    // The click chose a whole span: moving on must not shrink it to the caret.
    selecting_ = false;
    offerSelection();
    caret_.restart();
}

void EditShell::moveTo(int x, int y) {
    // Without a press in progress, mere hovering would extend the selection.
    if (!selecting_)
        return;
    text_.moveCaret(text_.posAtPoint(x, y), true);
    caret_.restart();
}

void EditShell::release() {
    if (WinQueryCapture(HWND_DESKTOP) == hwnd_)
        WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    if (selecting_)
        offerSelection();
    selecting_ = false;
}

void EditShell::middleClick() {
    if (text_.readOnly())
        return;
    if (WinQueryFocus(HWND_DESKTOP) != hwnd_)
        WinSetFocus(HWND_DESKTOP, hwnd_);
    // The paste replaces the current selection or goes in at the caret; the click's position plays
    // no part.
    if (pastePrimary(text_) > 0)
        text_.showCursor();
    caret_.restart();
}

void EditShell::destroy() {
    // Cleared before release so that the mouse is let go without offering the selection of a
    // control that is going away.
    selecting_ = false;
    release();
}

} // namespace pm::controls
