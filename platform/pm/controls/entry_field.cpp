// The entry field's messages and editing.
#include "controls/entry_field.h"

#include "controls/clipboard_text.h"
#include "controls/control_window.h"
#include "controls/utf8_caret.h"
#include "controls/word_bounds.h"
#include "core/window_system.h"

#include <cstring>

namespace pm::controls {

EntryField::EntryField(HWND hwnd, const CREATESTRUCT& cs)
    : hwnd_(hwnd), style_(cs.flStyle), readOnly_((cs.flStyle & ES_READONLY) != 0), caret_(hwnd),
      font_(windowFont(hwnd, gfx::Font::defaultUi())) {
    if (cs.pszText)
        text_.assign(cs.pszText, cutAtChar(cs.pszText, limit_));
    sel_.moveTo(text_.size(), false);
}

void EntryField::destroy() {
    if (WinQueryCapture(HWND_DESKTOP) == hwnd_)
        WinSetCapture(HWND_DESKTOP, NULLHANDLE);
}

MRESULT EntryField::proc(ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT:
        paint();
        return nullptr;
    case WM_CHAR:
        return onChar(mp1, mp2);
    case WM_SETFOCUS: {
        bool focused = SHORT1FROMMP(mp2) != 0;
        caret_.setFocus(focused);
        repaint();
        notifyOwner(hwnd_, focused ? EN_SETFOCUS : EN_KILLFOCUS);
        return nullptr;
    }
    case WM_TIMER:
        if (caret_.onTimer(SHORT1FROMMP(mp1))) {
            repaint();
            return nullptr;
        }
        break;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1UP:
    case WM_BUTTON1DBLCLK:
    case WM_MOUSEMOVE:
        return onMouse(msg, mp1, mp2);
    case WM_SIZE:
        scrollToCursor();
        repaint();
        return nullptr;
    case WM_PRESPARAMCHANGED:
        font_ = windowFont(hwnd_, gfx::Font::defaultUi());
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
        return MRFROM2SHORT(static_cast<USHORT>(sel_.min()), static_cast<USHORT>(sel_.max()));
    case EM_SETSEL:
        select(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
        return MRFROMSHORT(TRUE);
    case EM_SETTEXTLIMIT:
        limit_ = SHORT1FROMMP(mp1);
        return MRFROMSHORT(TRUE);
    case EM_CUT:
        return MRFROMSHORT(cut());
    case EM_COPY:
        return MRFROMSHORT(copy());
    case EM_PASTE:
        return MRFROMSHORT(paste());
    case EM_CLEAR:
        return MRFROMSHORT(clear());
    case EM_QUERYCHANGED: {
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
        return MRFROMSHORT(static_cast<USHORT>(posAtWindowX(textRect().xLeft)));
    case EM_SETFIRSTCHAR: {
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

MRESULT EntryField::onChar(MPARAM mp1, MPARAM mp2) {
    EditKey key = decodeEditKey(mp1, mp2);
    if (key.action != EditAction::None && apply(key)) {
        caret_.restart();
        return MRFROMSHORT(TRUE);
    }
    return WinDefWindowProc(hwnd_, WM_CHAR, mp1, mp2);
}

// False for the keys a one-line field does not use; they go to the owner.
bool EntryField::apply(const EditKey& key) {
    using A = EditAction;
    const std::size_t cur = sel_.cursor;
    const bool collapse = !key.extend && !sel_.empty();
    switch (key.action) {
    case A::CharLeft:
        moveCursor(collapse ? sel_.edge(false) : prevCharPos(text_, cur), key.extend);
        return true;
    case A::CharRight:
        moveCursor(collapse ? sel_.edge(true) : nextCharPos(text_, cur), key.extend);
        return true;
    case A::WordLeft:
        moveCursor(prevWordStart(text_, cur), key.extend);
        return true;
    case A::WordRight:
        moveCursor(nextWordStart(text_, cur), key.extend);
        return true;
    case A::LineStart:
    case A::TextStart:
        moveCursor(0, key.extend);
        return true;
    case A::LineEnd:
    case A::TextEnd:
        moveCursor(text_.size(), key.extend);
        return true;
    case A::SelectAll:
        select(0, text_.size());
        return true;
    case A::Copy:
        copy();
        return true;
    default:
        break;
    }
    if (readOnly_)
        return false;
    switch (key.action) {
    case A::Backspace:
        if (sel_.empty())
            eraseRange(prevCharPos(text_, cur), cur);
        else
            clear();
        return true;
    case A::DeleteWordLeft:
        if (sel_.empty())
            eraseRange(prevWordStart(text_, cur), cur);
        else
            clear();
        return true;
    case A::Delete:
        if (sel_.empty())
            eraseRange(cur, nextCharPos(text_, cur));
        else
            clear();
        return true;
    case A::Cut:
        cut();
        return true;
    case A::Paste:
        paste();
        return true;
    case A::Type:
        replaceSelection(utf8Of(key.ch), Origin::Typed);
        return true;
    default:
        return false;
    }
}

// Puts utf8 in place of the selection within the limit: typed text that
// does not fit is refused whole, pasted text is cut at the last character
// that fits. Either way the owner hears EN_OVERFLOW.
bool EntryField::replaceSelection(std::string_view utf8, Origin origin) {
    std::size_t kept = text_.size() - sel_.length();
    std::size_t room = limit_ > kept ? limit_ - kept : 0;
    bool overflow = utf8.size() > room;
    if (overflow) {
        if (origin == Origin::Typed) {
            notifyOwner(hwnd_, EN_OVERFLOW);
            return false;
        }
        utf8 = utf8.substr(0, cutAtChar(utf8, room));
    }
    if (!utf8.empty() || !sel_.empty()) {
        std::size_t at = sel_.min();
        text_.replace(at, sel_.length(), utf8);
        sel_.moveTo(at + utf8.size(), false);
        changed();
    }
    if (overflow)
        notifyOwner(hwnd_, EN_OVERFLOW);
    return !overflow;
}

void EntryField::eraseRange(std::size_t from, std::size_t to) {
    if (from >= to)
        return;
    text_.erase(from, to - from);
    sel_.moveTo(from, false);
    changed();
}

void EntryField::setText(std::string_view text) {
    std::string next(text.substr(0, cutAtChar(text, limit_)));
    bool differs = next != text_;
    text_ = std::move(next);
    sel_.moveTo(text_.size(), false);
    if (differs) {
        changed();
    } else {
        scrollToCursor();
        repaint();
    }
}

void EntryField::moveCursor(std::size_t pos, bool extend) {
    sel_.moveTo(pos, extend);
    scrollToCursor();
    repaint();
}

void EntryField::select(std::size_t anchor, std::size_t cursor) {
    sel_.set(snapToChar(text_, anchor), snapToChar(text_, cursor));
    scrollToCursor();
    repaint();
}

bool EntryField::copy() const {
    if (sel_.empty())
        return false;
    copyToClipboard(std::string_view(text_).substr(sel_.min(), sel_.length()));
    return true;
}

bool EntryField::cut() {
    if (readOnly_ || !copy())
        return false;
    return clear();
}

bool EntryField::paste() {
    if (readOnly_)
        return false;
    auto text = textFromClipboard();
    if (!text)
        return false;
    replaceSelection(singleLineText(*text), Origin::Pasted);
    return true;
}

bool EntryField::clear() {
    if (readOnly_ || sel_.empty())
        return false;
    eraseRange(sel_.min(), sel_.max());
    return true;
}

void EntryField::changed() {
    changed_ = true;
    layout_.reset();
    scrollToCursor();
    repaint();
    notifyOwner(hwnd_, EN_CHANGE);
}

MRESULT EntryField::queryParams(WNDPARAMS* wp) const {
    if (!wp)
        return MRFROMSHORT(FALSE);
    if (wp->fsStatus & WPM_TEXT) {
        if (wp->pszText && wp->cchText > 0) {
            std::size_t n = cutAtChar(text_, wp->cchText - 1);
            std::memcpy(wp->pszText, text_.data(), n);
            wp->pszText[n] = '\0';
            wp->cchText = static_cast<ULONG>(n);
        } else {
            wp->cchText = 0;
        }
    } else if (wp->fsStatus & WPM_CCHTEXT) {
        wp->cchText = static_cast<ULONG>(text_.size());
    }
    if (wp->fsStatus & WPM_CBCTLDATA)
        wp->cbCtlData = 0;
    if (wp->fsStatus & WPM_CBPRESPARAMS)
        wp->cbPresParams = 0;
    return MRFROMSHORT(TRUE);
}

MRESULT EntryField::setParams(const WNDPARAMS* wp) {
    if (!wp || !(wp->fsStatus & WPM_TEXT))
        return MRFROMSHORT(FALSE);
    setText(wp->pszText ? std::string_view(wp->pszText, wp->cchText) : std::string_view());
    return MRFROMSHORT(TRUE);
}

MRESULT EntryField::onMouse(ULONG msg, MPARAM mp1, MPARAM mp2) {
    int x = static_cast<SHORT>(SHORT1FROMMP(mp1));
    switch (msg) {
    case WM_BUTTON1DOWN:
        WinSetFocus(HWND_DESKTOP, hwnd_);
        moveCursor(posAtWindowX(x), (SHORT2FROMMP(mp2) & KC_SHIFT) != 0);
        WinSetCapture(HWND_DESKTOP, hwnd_);
        dragging_ = true;
        break;
    case WM_BUTTON1DBLCLK: {
        Span w = wordAt(text_, posAtWindowX(x));
        select(w.from, w.to);
        dragging_ = false;
        break;
    }
    case WM_MOUSEMOVE:
        setPointer(hwnd_, host::Cursor::IBeam);
        if (dragging_)
            moveCursor(posAtWindowX(x), true);
        break;
    case WM_BUTTON1UP:
        if (WinQueryCapture(HWND_DESKTOP) == hwnd_)
            WinSetCapture(HWND_DESKTOP, NULLHANDLE);
        dragging_ = false;
        break;
    }
    caret_.restart();
    return MRFROMSHORT(TRUE);
}

} // namespace pm::controls
