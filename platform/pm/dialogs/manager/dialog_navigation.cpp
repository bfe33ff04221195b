/*
 * Finds controls by walking a dialog's children in z-order, which for controls created at the
 * bottom is their creation order. The searches for the next tab stop, the next group member and a
 * mnemonic take a fresh list from dialogControls and run cycle over it with their own test. They
 * return a handle or NULLHANDLE and leave focus changes to the caller.
 */
#include "dialogs/manager/dialog_navigation.h"

#include <algorithm>

namespace pm::dialogs {

namespace {

ULONG styleOf(HWND hwnd) {
    return WinQueryWindowULong(hwnd, QWL_STYLE);
}

// Its own state only: the dialog itself may not be shown yet.
bool usable(HWND hwnd) {
    return (styleOf(hwnd) & WS_VISIBLE) && WinIsWindowEnabled(hwnd);
}

long indexOf(const std::vector<HWND>& v, HWND hwnd) {
    auto it = std::find(v.begin(), v.end(), hwnd);
    return it == v.end() ? -1 : static_cast<long>(it - v.begin());
}

// Walks the controls cyclically from just after (or before) index start,
// returning the first one pred accepts.
template <class Pred>
HWND cycle(const std::vector<HWND>& v, long start, bool backwards, Pred pred) {
    long n = static_cast<long>(v.size());
    for (long step = 1; step <= n; ++step) {
        // The second "+ n) % n" is needed because C++ remainders can be negative: with 5 controls,
        // one step back from 0 gives -1, then 4. Steps run up to n, so the start itself is tried
        // last; an empty list skips the loop.
        long i = ((start + (backwards ? -step : step)) % n + n) % n;
        if (pred(v[static_cast<size_t>(i)]))
            return v[static_cast<size_t>(i)];
    }
    return NULLHANDLE;
}

} // namespace

std::vector<HWND> dialogControls(HWND dlg) {
    std::vector<HWND> out;
    for (HWND c = WinQueryWindow(dlg, QW_TOP); c != NULLHANDLE; c = WinQueryWindow(c, QW_NEXT))
        out.push_back(c);
    return out;
}

ULONG dialogCode(HWND control) {
    return LONGFROMMR(WinSendMsg(control, WM_QUERYDLGCODE, nullptr, nullptr));
}

bool canTakeFocus(HWND control) {
    // Hidden, disabled and static controls are passed over.
    return usable(control) && !(dialogCode(control) & DLGC_STATIC);
}

HWND firstTabStop(HWND dlg) {
    for (HWND c : dialogControls(dlg))
        if ((styleOf(c) & WS_TABSTOP) && canTakeFocus(c))
            return c;
    return NULLHANDLE;
}

HWND nextTabStop(HWND dlg, HWND from, bool backwards) {
    std::vector<HWND> v = dialogControls(dlg);
    if (v.empty())
        return NULLHANDLE;
    long start = indexOf(v, from);
    // With no known start, the index is chosen so that the first step lands on an end: forwards
    // from the last index to 0, backwards from 0 to the last.
    if (start < 0)
        start = backwards ? 0 : static_cast<long>(v.size()) - 1;
    return cycle(v, start, backwards,
                 [](HWND c) { return (styleOf(c) & WS_TABSTOP) && canTakeFocus(c); });
}

HWND nextInGroup(HWND dlg, HWND from, bool backwards) {
    std::vector<HWND> v = dialogControls(dlg);
    long at = indexOf(v, from);
    if (at < 0)
        return NULLHANDLE;
    // A group runs from the nearest WS_GROUP at or before the control, or the first control, up to
    // the one before the next WS_GROUP. With WS_GROUP on 0, 3 and 6, control 4 is in 3 to 5.
    long first = at;
    while (first > 0 && !(styleOf(v[static_cast<size_t>(first)]) & WS_GROUP))
        --first;
    long last = at + 1;
    while (last < static_cast<long>(v.size()) &&
           !(styleOf(v[static_cast<size_t>(last)]) & WS_GROUP))
        ++last;
    std::vector<HWND> group(v.begin() + first, v.begin() + last);
    // The index is now relative to the group, so movement wraps inside it. WS_TABSTOP is not
    // required here.
    return cycle(group, at - first, backwards, canTakeFocus);
}

HWND defaultButton(HWND dlg) {
    for (HWND c : dialogControls(dlg))
        if ((dialogCode(c) & DLGC_DEFAULT) && usable(c))
            return c;
    return NULLHANDLE;
}

HWND mnemonicTarget(HWND dlg, HWND from, ULONG ch) {
    std::vector<HWND> v = dialogControls(dlg);
    if (v.empty())
        return NULLHANDLE;
    long start = indexOf(v, from);
    if (start < 0)
        start = static_cast<long>(v.size()) - 1;
    // Starting after the focused control makes repeated presses of one letter go through all the
    // controls that share it.
    HWND hit = cycle(v, start, false, [&](HWND c) {
        return usable(c) && WinSendMsg(c, WM_MATCHMNEMONIC, MPFROMLONG(ch), nullptr) != nullptr;
    });
    if (hit == NULLHANDLE || !(dialogCode(hit) & DLGC_STATIC))
        return hit;
    // A matching label cannot take the focus itself, so it stands for the next control after it
    // that can.
    return cycle(v, indexOf(v, hit), false, canTakeFocus);
}

} // namespace pm::dialogs
