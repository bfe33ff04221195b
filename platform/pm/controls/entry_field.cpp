// The entry field's messages, window text and mouse.
#include "controls/entry_field.h"

#include "controls/control_window.h"
#include "controls/utf8_caret.h"
#include "controls/window_params.h"
#include "core/window_system.h"

#include <cstring>
#include <string>

namespace pm::controls {

// The field's font (its own, or the default), a point or more smaller when
// the field is too low for it, so that a one-line field of a classic height
// still shows whole letters: text cut at the top and bottom reads as nothing.
gfx::Font EntryField::fittingFont(HWND hwnd) {
    gfx::Font font = windowFont(hwnd, gfx::Font::defaultUi());
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    int room = r.yTop - r.yBottom - 2;
    // Starting from 10 points this tries 9, 8, 7 and 6, and stays at 6 even if that is still too
    // tall. A window with no height yet keeps its font unchanged.
    for (int points = font.points() - 1; room > 0 && font.height() > room && points >= 6; --points)
        font = gfx::Font::fromName(std::to_string(points) + "." + font.familyName());
    return font;
}

EntryField::EntryField(HWND hwnd, const CREATESTRUCT& cs)
    : hwnd_(hwnd), style_(cs.flStyle), readOnly_((cs.flStyle & ES_READONLY) != 0),
      font_(fittingFont(hwnd)) {
    // The limit is still kDefaultLimit here, so initial text is cut to 32 bytes at a character
    // boundary; no message can have raised it yet.
    if (cs.pszText)
        text_.assign(cs.pszText, cutAtChar(cs.pszText, limit_));
    sel_.moveTo(text_.size(), false);
}

void EntryField::destroy() {
    shell_.destroy();
}

MRESULT EntryField::proc(ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT:
        paint();
        return nullptr;
    case WM_CHAR:
        // A key the text does not use leaves the switch and goes to WinDefWindowProc.
        if (shell_.key(mp1, mp2))
            return MRFROMSHORT(TRUE);
        break;
    case WM_COMPOSITION:
        onComposition();
        return nullptr;
    case WM_SETFOCUS: {
        bool focused = SHORT1FROMMP(mp2) != 0;
        shell_.focusChanged(focused);
        if (!focused && !composition_.empty()) {
            composition_.clear(); // the input method drops it with the focus
            // The layout contains the composition, so it must be dropped before scrollToCursor
            // measures the caret from it.
            layout_.reset();
            scrollToCursor();
        }
        repaint();
        notifyOwner(hwnd_, focused ? EN_SETFOCUS : EN_KILLFOCUS);
        return nullptr;
    }
    case WM_TIMER:
        if (shell_.caret().onTimer(SHORT1FROMMP(mp1))) {
            repaint();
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
    case WM_SIZE:
    case WM_PRESPARAMCHANGED:
        // Fitting starts again from the window's own font, so a field that grows gets its larger
        // letters back. The old layout was measured in the old font and has to go before
        // scrolling.
        font_ = fittingFont(hwnd_);
        layout_.reset();
        scrollToCursor();
        repaint();
        return nullptr;
    case WM_ENABLE:
        repaint();
        return nullptr;
    case WM_QUERYDLGCODE:
        return MRFROMLONG(DLGC_ENTRYFIELD);
    case WM_QUERYWINDOWPARAMS:
        return queryParams(static_cast<WNDPARAMS*>(PVOIDFROMMP(mp1)));
    case WM_SETWINDOWPARAMS:
        return setParams(static_cast<const WNDPARAMS*>(PVOIDFROMMP(mp1)));

    case EM_QUERYSEL:
        // Byte offsets. They fit in 16 bits because the limit itself comes from a 16-bit value and
        // text is cut or refused against it.
        return MRFROM2SHORT(static_cast<USHORT>(sel_.min()), static_cast<USHORT>(sel_.max()));
    case EM_SETSEL:
        select(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
        return MRFROMSHORT(TRUE);
    case EM_SETTEXTLIMIT:
        // Text already longer than the new limit stays. With 20 bytes and a limit of 10, replace
        // finds no room, so typing is refused while deleting still works.
        limit_ = SHORT1FROMMP(mp1);
        return MRFROMSHORT(TRUE);
    case EM_CUT:
        return MRFROMSHORT(cutSelection(*this) != 0);
    case EM_COPY:
        return MRFROMSHORT(copySelection(*this) != 0);
    case EM_PASTE:
        return MRFROMSHORT(pasteClipboard(*this) != 0);
    case EM_CLEAR:
        return MRFROMSHORT(clearSelection(*this) != 0);
    case EM_QUERYCHANGED: {
        // Asking resets the flag: a second query answers FALSE until the text changes again.
        bool was = changed_;
        changed_ = false;
        return MRFROMSHORT(was);
    }
    case EM_QUERYREADONLY:
        return MRFROMSHORT(readOnly_);
    case EM_SETREADONLY: {
        bool was = readOnly_;
        readOnly_ = SHORT1FROMMP(mp1) != 0;
        return MRFROMSHORT(was);
    }
    case EM_QUERYFIRSTCHAR:
        // posAtWindowX subtracts the same left edge and adds scrollX_, which leaves the position
        // at the left of the visible part.
        return MRFROMSHORT(static_cast<USHORT>(posAtWindowX(textRect().xLeft)));
    case EM_SETFIRSTCHAR: {
        // Snapped so that an offset inside a multi-byte character does not become the scroll
        // origin. The caret may end up out of view, as scrollToCursor is not called here.
        std::size_t pos = snapToChar(text_, SHORT1FROMMP(mp1));
        scrollX_ = xOf(pos);
        repaint();
        return MRFROMSHORT(TRUE);
    }
    case EM_SETINSERTMODE:
        return MRFROMSHORT(TRUE); // always inserting; overtype is not offered
    }
    return WinDefWindowProc(hwnd_, msg, mp1, mp2);
}

MRESULT EntryField::queryParams(WNDPARAMS* wp) const {
    return answerQueryParams(wp, text_.size(), [&](char* out, std::size_t max) {
        // Cut at a character boundary so that a short buffer never receives half a character: "aé"
        // with room for 2 bytes gives 1.
        std::size_t n = cutAtChar(text_, max);
        std::memcpy(out, text_.data(), n);
        return n;
    });
}

MRESULT EntryField::setParams(const WNDPARAMS* wp) {
    if (!wp || !(wp->fsStatus & WPM_TEXT))
        return MRFROMSHORT(FALSE);
    // The length comes from cchText, not from a terminator, and a null pointer empties the field.
    // The owner hears EN_CHANGE only if the text really differs.
    setText(wp->pszText ? std::string_view(wp->pszText, wp->cchText) : std::string_view());
    return MRFROMSHORT(TRUE);
}

MRESULT EntryField::onMouse(ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Signed, because a drag with the mouse captured can leave the window: 0xFFFB must read as -5,
    // not 65531.
    const int x = static_cast<SHORT>(SHORT1FROMMP(mp1));
    const int y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    switch (msg) {
    case WM_BUTTON1DOWN:
        shell_.press(x, y, (SHORT2FROMMP(mp2) & KC_SHIFT) != 0);
        break;
    case WM_BUTTON1DBLCLK:
        shell_.doubleClick(x, y);
        break;
    case WM_MOUSEMOVE:
        // The pointer is set on each move, selecting or not; moveTo ignores moves outside a drag.
        setPointer(hwnd_, host::Cursor::IBeam);
        shell_.moveTo(x, y);
        break;
    case WM_BUTTON1UP:
        shell_.release();
        break;
    }
    return MRFROMSHORT(TRUE);
}

} // namespace pm::controls
