// The multi-line edit control's messages.
#include "controls/mle.h"

#include "controls/control_window.h"
#include "controls/line_view.h"
#include "controls/mle_capacity.h"
#include "controls/window_params.h"
#include "core/window_system.h"

#include <algorithm>
#include <cstring>

namespace pm::controls {

namespace {

MRESULT fromSize(std::size_t n) {
    return MRFROMLONG(static_cast<ULONG>(n));
}

// Positions and line numbers in messages use negative values for special cases, so the unsigned
// parameter has to be read back as signed.
LONG signedOf(MPARAM mp) {
    return static_cast<LONG>(LONGFROMMP(mp));
}

} // namespace

Mle::Mle(HWND hwnd, const CREATESTRUCT& cs)
    : hwnd_(hwnd), style_(cs.flStyle), readOnly_((cs.flStyle & MLS_READONLY) != 0),
      font_(windowFont(hwnd, gfx::Font::monospace())) {
    // The floor of 1 keeps the line height and cell width positive even if the font reports zero.
    lineHeight_ = std::max(font_.height(), 1);
    cellWidth_ = std::max(font_.averageCharWidth(), 1);
    // The first text goes straight into the store, so changed_ stays false. columns_ is given the
    // same bytes to keep it in step.
    if (cs.pszText && *cs.pszText) {
        text_.insert(0, cs.pszText);
        columns_.appended(cs.pszText);
    }
    layoutFrame();
}

void Mle::destroy() {
    // A scroll bar may still be held when the window goes away, so its repeat timer is stopped
    // here.
    WinStopTimer(NULLHANDLE, hwnd_, ScrollBar::kRepeatTimer);
    shell_.destroy();
}

MRESULT Mle::proc(ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT:
        paint();
        return nullptr;
    case WM_CHAR:
        if (shell_.key(mp1, mp2))
            return MRFROMSHORT(TRUE);
        break;
    case WM_SETFOCUS: {
        bool focused = SHORT1FROMMP(mp2) != 0;
        shell_.focusChanged(focused);
        // Gaining or losing the focus repaints just the cursor's line, where the caret appears or
        // disappears.
        std::size_t line = text_.lineOf(sel_.cursor);
        invalidateLines(line, line);
        notifyOwner(hwnd_, focused ? MLN_SETFOCUS : MLN_KILLFOCUS);
        return nullptr;
    }
    case WM_TIMER:
        // The caret is offered each timer first, then the scroll bar's repeat; a timer that
        // neither knows goes to the default procedure.
        if (shell_.caret().onTimer(SHORT1FROMMP(mp1))) {
            std::size_t line = text_.lineOf(sel_.cursor);
            invalidateLines(line, line);
            return nullptr;
        }
        if (SHORT1FROMMP(mp1) == ScrollBar::kRepeatTimer) {
            onRepeatTimer();
            return nullptr;
        }
        break;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1UP:
    case WM_BUTTON1DBLCLK:
    case WM_MOUSEMOVE:
        return onMouse(msg, mp1, mp2);
    case WM_BUTTON3DOWN:
        shell_.middleClick();
        return MRFROMSHORT(TRUE);
    case WM_VSCROLL:
    case WM_HSCROLL:
        onScroll(msg == WM_VSCROLL, SHORT2FROMMP(mp2), static_cast<SHORT>(SHORT1FROMMP(mp2)));
        return nullptr;
    case WM_SIZE:
        // The frame is laid out before scrollTo, which then applies the old position to the new
        // text area.
        layoutFrame();
        scrollTo(static_cast<std::ptrdiff_t>(topLine_), xOffset_);
        invalidateRect(gfx::Rect{0, 0, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)});
        return nullptr;
    case WM_PRESPARAMCHANGED:
        // The font's metrics must be renewed before the layout and the scrolling that depend on
        // them. Every line may look different, so the whole window is repainted.
        font_ = windowFont(hwnd_, gfx::Font::monospace());
        lineHeight_ = std::max(font_.height(), 1);
        cellWidth_ = std::max(font_.averageCharWidth(), 1);
        layoutFrame();
        scrollTo(static_cast<std::ptrdiff_t>(topLine_), xOffset_);
        WinInvalidateRect(hwnd_, nullptr, FALSE);
        return nullptr;
    case WM_ENABLE:
        WinInvalidateRect(hwnd_, nullptr, FALSE);
        return nullptr;
    case WM_QUERYDLGCODE:
        return MRFROMLONG(DLGC_MLE);
    case WM_QUERYWINDOWPARAMS:
        return queryParams(static_cast<WNDPARAMS*>(PVOIDFROMMP(mp1)));
    case WM_SETWINDOWPARAMS:
        return setParams(static_cast<const WNDPARAMS*>(PVOIDFROMMP(mp1)));
    case MLM_SEARCH:
        return search(LONGFROMMP(mp1), static_cast<MLE_SEARCHDATA*>(PVOIDFROMMP(mp2)));
    case MLM_SETSTYLE:
        return setStyle(static_cast<const MLESTYLE*>(PVOIDFROMMP(mp1)));
    case MLM_QUERYSTYLE:
        return queryStyle(mp1, static_cast<MLESTYLE*>(PVOIDFROMMP(mp2)));
    case MLM_SETHIGHLIGHT:
        return setHighlight(LONGFROMMP(mp1), static_cast<const MLE_SEARCHDATA*>(PVOIDFROMMP(mp2)));
    default:
        // Messages with a case above don't get here. The others in this range are answered by
        // onControlMessage, which returns FALSE for those it has no case for.
        if (msg >= MLM_SETTEXTLIMIT && msg <= MLM_CLEAR)
            return onControlMessage(msg, mp1, mp2);
    }
    return WinDefWindowProc(hwnd_, msg, mp1, mp2);
}

// In a text of 100 bytes, 250 becomes 100, and -1 becomes the cursor's position.
std::size_t Mle::position(MPARAM mp) const {
    LONG ipt = signedOf(mp);
    if (ipt < 0)
        return sel_.cursor;
    return std::min(static_cast<std::size_t>(ipt), text_.size());
}

MRESULT Mle::onControlMessage(ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case MLM_INSERT: {
        auto* bytes = static_cast<const char*>(PVOIDFROMMP(mp1));
        if (!bytes)
            return fromSize(0);
        // With a length the text may hold NUL bytes; without, it ends at one.
        std::size_t n = LONGFROMMP(mp2) ? LONGFROMMP(mp2) : std::strlen(bytes);
        return fromSize(insertAtSelection(std::string_view(bytes, n)));
    }
    case MLM_DELETE: {
        std::size_t from = position(mp1);
        // The end is cut to the text, so deleting 50 bytes from 90 in a text of 100 removes and
        // reports 10.
        std::size_t to = std::min(text_.size(), from + LONGFROMMP(mp2));
        splice(from, to, {}, false);
        return fromSize(to - from);
    }
    case MLM_QUERYTEXTLENGTH:
        return fromSize(text_.size());
    case MLM_SETSEL: {
        LONG anchor = signedOf(mp1), cursor = signedOf(mp2);
        // Unlike in position, a negative value means 0 here, not the cursor: -1 and 500 in a text
        // of 100 bytes select all of it.
        auto clamp = [&](LONG v) { return std::min<std::size_t>(std::max(v, 0), text_.size()); };
        select(clamp(anchor), clamp(cursor));
        scrollToCursor();
        return MRFROMSHORT(TRUE);
    }
    case MLM_QUERYSEL:
        switch (SHORT1FROMMP(mp1)) {
        case MLFQS_MINMAXSEL: // both in one result, each saturated to 16 bits
            // A selection end at 70000 is reported as 65535; the single-value queries below give
            // it unsaturated.
            return MRFROM2SHORT(static_cast<USHORT>(std::min<std::size_t>(sel_.min(), 0xFFFF)),
                                static_cast<USHORT>(std::min<std::size_t>(sel_.max(), 0xFFFF)));
        case MLFQS_MINSEL:
            return fromSize(sel_.min());
        case MLFQS_MAXSEL:
            return fromSize(sel_.max());
        case MLFQS_ANCHORSEL:
            return fromSize(sel_.anchor);
        case MLFQS_CURSORSEL:
            return fromSize(sel_.cursor);
        default:
            return MRFROMLONG(static_cast<ULONG>(-1));
        }
    case MLM_QUERYSELTEXT: {
        auto* buffer = static_cast<char*>(PVOIDFROMMP(mp1));
        std::string s = text_.copy(sel_.min(), sel_.max());
        // The message carries no buffer size, so the caller must provide room for the selection
        // and a terminating NUL. A null buffer just asks for the length, which leaves the NUL out.
        // The text may hold NUL bytes itself, hence the copy by length.
        if (buffer) {
            std::memcpy(buffer, s.data(), s.size());
            buffer[s.size()] = '\0';
        }
        return fromSize(s.size());
    }
    case MLM_CUT:
        return fromSize(cutSelection(*this));
    case MLM_COPY:
        return fromSize(copySelection(*this));
    case MLM_PASTE:
        return fromSize(pasteClipboard(*this));
    case MLM_CLEAR:
        return fromSize(clearSelection(*this));
    case MLM_SETREADONLY: {
        // The reply is the previous setting, so that a caller can put it back later.
        bool was = readOnly_;
        readOnly_ = SHORT1FROMMP(mp1) != 0;
        return MRFROMSHORT(was);
    }
    case MLM_QUERYREADONLY:
        return MRFROMSHORT(readOnly_);
    case MLM_QUERYCHANGED:
        return MRFROMSHORT(changed_);
    case MLM_SETCHANGED: {
        bool was = changed_;
        changed_ = SHORT1FROMMP(mp1) != 0;
        return MRFROMSHORT(was);
    }
    case MLM_QUERYLINECOUNT:
        return fromSize(text_.lineCount());
    case MLM_CHARFROMLINE: {
        LONG line = signedOf(mp1);
        // A negative line means the one with the cursor. A line past the last gives -1, since 0 is
        // a valid position.
        if (line < 0)
            return fromSize(text_.lineStart(text_.lineOf(sel_.cursor)));
        if (static_cast<std::size_t>(line) >= text_.lineCount())
            return MRFROMLONG(static_cast<ULONG>(-1));
        return fromSize(text_.lineStart(static_cast<std::size_t>(line)));
    }
    case MLM_LINEFROMCHAR:
        return fromSize(text_.lineOf(position(mp1)));
    case MLM_QUERYLINELENGTH: {
        // The parameter is a position in the text, not a line number; any position within the line
        // gives the same length.
        std::size_t line = text_.lineOf(position(mp1));
        return fromSize(text_.lineEnd(line) - text_.lineStart(line));
    }
    case MLM_QUERYFIRSTCHAR:
        return fromSize(text_.lineStart(topLine_));
    case MLM_SETFIRSTCHAR:
        // The line holding the position goes to the top, and the horizontal scroll stays as it is.
        scrollTo(static_cast<std::ptrdiff_t>(text_.lineOf(position(mp1))), xOffset_);
        return MRFROMSHORT(TRUE);
    case MLM_QUERYTEXTLIMIT:
        return fromSize(mleCapacity());
    case MLM_SETTEXTLIMIT: // the control never refuses text; see mle_capacity.h
    case MLM_SETWRAP:      // lines are never wrapped
    case MLM_QUERYWRAP:
    default:
        return MRFROMSHORT(FALSE);
    }
}

MRESULT Mle::queryParams(WNDPARAMS* wp) const {
    // The lambda copies at most max bytes and reports how many it wrote. It adds no terminating
    // NUL.
    return answerQueryParams(wp, text_.size(), [&](char* out, std::size_t max) {
        std::string copied = text_.copy(0, max);
        std::memcpy(out, copied.data(), copied.size());
        return copied.size();
    });
}

MRESULT Mle::setParams(const WNDPARAMS* wp) {
    if (!wp || !(wp->fsStatus & WPM_TEXT))
        return MRFROMSHORT(FALSE);
    // The given length is used rather than a search for a NUL, so NUL bytes in the text are kept.
    // A null pointer with WPM_TEXT set empties the control.
    std::string_view s = wp->pszText ? std::string_view(wp->pszText, wp->cchText) : "";
    splice(0, text_.size(), s, false);
    // The old selection and scroll position referred to the replaced text, so both return to the
    // start once the new text is in.
    select(0, 0);
    scrollTo(0, 0);
    return MRFROMSHORT(TRUE);
}

} // namespace pm::controls
