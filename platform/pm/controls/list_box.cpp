/*
 * Implements two list box window classes with one message handler, and plain functions that read
 * or change a list through its window handle. Messages of the public class go through listMessage
 * first, which passes what it doesn't know to windowMessage; the dialog's class goes straight to
 * windowMessage. Both turn input into calls on a ListBoxState, which holds the items, the
 * selection and the scroll position. The plain functions reach that same state through the
 * window's data and fall back to an empty or neutral answer when there is none.
 */
#include "controls/list_box.h"

#include "controls/control_text.h"
#include "controls/control_window.h"
#include "controls/list_box_state.h"
#include "core/paint_scope.h"
#include "core/window_system.h"
#include "gfx/fold_case.h"

#include <algorithm>

namespace pm::dialogs {

namespace {

// One list box: its state and the messages it answers. The public class
// also answers the list box messages of programs.
class ListBox {
public:
    // The flag is used twice: in the state it decides whether a click on the item already selected
    // is reported, and here it picks the message path.
    ListBox(HWND hwnd, const CREATESTRUCT&, bool publicClass)
        : state(hwnd, publicClass), hwnd_(hwnd), public_(publicClass) {}
    void destroy() {}
    MRESULT proc(ULONG msg, MPARAM mp1, MPARAM mp2);

    ListBoxState state;

private:
    MRESULT listMessage(ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT windowMessage(ULONG msg, MPARAM mp1, MPARAM mp2);

    HWND hwnd_;
    bool public_;
};

// The cast holds only for windows of the two classes registered below, whose data word points to a
// ListBox. Callers must expect null.
ListBoxState* stateOf(HWND hwnd) {
    auto* list = static_cast<ListBox*>(WinQueryWindowPtr(hwnd, controls::kControlWord));
    return list ? &list->state : nullptr;
}

// The next item after the selection that starts with ch, ignoring case.
int itemStartingWith(const ListBoxState& st, ULONG ch) {
    int n = static_cast<int>(st.items().size());
    // The search starts after the selection and wraps, trying the selected item last, so that
    // repeating a letter steps through its items. With 5 items and item 3 selected the order is 4,
    // 0, 1, 2, 3; with no selection (-1) it starts at 0. An empty list skips the loop, which also
    // keeps the remainder from dividing by zero.
    for (int step = 1; step <= n; ++step) {
        int i = (st.selection() + step) % n;
        const std::string& item = st.items()[static_cast<std::size_t>(i)];
        if (gfx::foldCase(firstCodePoint(item)) == gfx::foldCase(static_cast<char32_t>(ch)))
            return i;
    }
    return -1;
}

// Returns whether the key was used; on false the caller hands it to the default window procedure.
// Key releases and Alt or Ctrl combinations are left to that path.
bool key(ListBoxState& st, MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    if ((fs & KC_KEYUP) || (fs & (KC_ALT | KC_CTRL)))
        return false;
    int page = st.visibleCount();
    if (fs & KC_VIRTUALKEY) {
        switch (CHARMSG_VKEY(mp2)) {
        case VK_UP:
            st.select(st.selection() - 1, true);
            return true;
        case VK_DOWN:
            st.select(st.selection() + 1, true);
            return true;
        case VK_PAGEUP:
            // A page moves by one less than the visible count, so that a row of context remains:
            // with 10 rows, Page Down from item 3 asks for item 12. The targets aren't bounded
            // here, and Up from item 0 asks for -1, so select has to cope with indexes outside the
            // list.
            st.select(st.selection() - page + 1, true);
            return true;
        case VK_PAGEDOWN:
            st.select(st.selection() + page - 1, true);
            return true;
        case VK_HOME:
            st.select(0, true);
            return true;
        case VK_END:
            st.select(static_cast<int>(st.items().size()) - 1, true);
            return true;
        case VK_NEWLINE:
        case VK_ENTER:
            st.enter();
            return true;
        default:
            return false;
        }
    }
    if (fs & KC_CHAR) {
        ULONG ch = CHARMSG_CODEPOINT(mp1, mp2);
        if (ch <= ' ')
            return false;
        // A printable character counts as used even when no item starts with it.
        if (int i = itemStartingWith(st, ch); i >= 0)
            st.select(i, true);
        return true;
    }
    return false;
}

MRESULT ListBox::windowMessage(ULONG msg, MPARAM mp1, MPARAM mp2) {
    HWND hwnd = hwnd_;
    ListBoxState* st = &state;
    switch (msg) {
    case WM_PAINT: {
        PaintScope paint(hwnd);
        if (gfx::Painter* p = paint.painter())
            st->paint(*p);
        return nullptr;
    }
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: {
        WinSetFocus(HWND_DESKTOP, hwnd);
        int x = static_cast<SHORT>(SHORT1FROMMP(mp1)), y = static_cast<SHORT>(SHORT2FROMMP(mp1));
        // The bar is tested first because indexAt looks at y alone and would find the row beside
        // the bar.
        if (st->barArea().contains(x, y)) {
            st->pageTowards(y);
            return MRFROMSHORT(TRUE);
        }
        int index = st->indexAt(y);
        if (index >= 0)
            st->click(index);
        // The first step has already selected the item, so the owner hears of Enter with the
        // selection in place. Below the last item neither step happens.
        if (index >= 0 && msg == WM_BUTTON1DBLCLK)
            st->enter();
        return MRFROMSHORT(TRUE);
    }
    case WM_VSCROLL:
        if (SHORT2FROMMP(mp2) == SB_LINEUP || SHORT2FROMMP(mp2) == SB_LINEDOWN)
            st->scrollBy(SHORT2FROMMP(mp2) == SB_LINEUP ? -1 : 1);
        else if (SHORT2FROMMP(mp2) == SB_PAGEUP || SHORT2FROMMP(mp2) == SB_PAGEDOWN)
            st->scrollBy((SHORT2FROMMP(mp2) == SB_PAGEUP ? -1 : 1) * st->visibleCount());
        return nullptr;
    case WM_CHAR:
        if (key(*st, mp1, mp2))
            return MRFROMSHORT(TRUE);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_SETFOCUS:
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case WM_QUERYDLGCODE:
        return MRFROMLONG(0);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// The low word is read as signed, so 0xFFFF arrives as -1 and the largest index a message can name
// is 32767.
int itemIndex(MPARAM mp) {
    return static_cast<SHORT>(SHORT1FROMMP(mp));
}

MRESULT ListBox::proc(ULONG msg, MPARAM mp1, MPARAM mp2) {
    return public_ ? listMessage(msg, mp1, mp2) : windowMessage(msg, mp1, mp2);
}

// The list box messages of the public class; other messages as the
// dialog's list handles them.
MRESULT ListBox::listMessage(ULONG msg, MPARAM mp1, MPARAM mp2) {
    ListBoxState* st = &state;
    int count = static_cast<int>(st->items().size());
    switch (msg) {
    case LM_QUERYITEMCOUNT:
        return MRFROMLONG(count);
    case LM_INSERTITEM: {
        int index = itemIndex(mp1);
        // An index that is negative or past the end appends: with 3 items, both -1 and 7 insert at
        // 3. The reply is the index really used, and a null text becomes an empty item.
        index = index < 0 || index > count ? count : index;
        const char* text = static_cast<const char*>(PVOIDFROMMP(mp2));
        st->insert(index, text ? text : "");
        return MRFROMLONG(index);
    }
    case LM_SETTOPINDEX:
        // The wanted top is turned into a distance: from top 4, a request for 10 scrolls by 6.
        st->scrollBy(itemIndex(mp1) - st->top());
        return MRFROMSHORT(TRUE);
    case LM_SELECTITEM:
        // A zero in mp2 asks to deselect, which is refused like a bad index.
        if (itemIndex(mp1) < 0 || itemIndex(mp1) >= count || !SHORT1FROMMP(mp2))
            return MRFROMSHORT(FALSE);
        st->select(itemIndex(mp1), true);
        return MRFROMSHORT(TRUE);
    case LM_QUERYSELECTION:
        return MRFROMLONG(st->selection() < 0 ? LIT_NONE : st->selection());
    case LM_QUERYTOPINDEX:
        return MRFROMLONG(count ? st->top() : LIT_NONE);
    case LM_QUERYITEMTEXTLENGTH:
        if (itemIndex(mp1) < 0 || itemIndex(mp1) >= count)
            return MRFROMLONG(LIT_ERROR);
        return MRFROMLONG(st->items()[static_cast<std::size_t>(itemIndex(mp1))].size());
    case LM_QUERYITEMTEXT: {
        int index = itemIndex(mp1);
        std::size_t cchMax = SHORT2FROMMP(mp1);
        char* buffer = static_cast<char*>(PVOIDFROMMP(mp2));
        // Refusing a zero size here also keeps cchMax - 1 below from wrapping round. The size
        // includes the terminator, so "document" with a size of 5 yields "docu" and a reply of 4.
        if (index < 0 || index >= count || !buffer || cchMax == 0)
            return MRFROMLONG(0);
        const std::string& item = st->items()[static_cast<std::size_t>(index)];
        std::size_t n = std::min(item.size(), cchMax - 1);
        item.copy(buffer, n);
        buffer[n] = '\0';
        return MRFROMLONG(n);
    }
    case LM_DELETEALL:
        st->clear();
        return MRFROMSHORT(TRUE);
    case LM_QUERYFITHEIGHT:
        return MRFROMLONG(st->heightFor(static_cast<int>(LONGFROMMP(mp1))));
    default:
        return windowMessage(msg, mp1, mp2);
    }
}

} // namespace

void registerListBoxClasses() {
    WinRegisterClass(NULLHANDLE, kListBoxClass, controls::controlProc<ListBox, false>,
                     CS_SIZEREDRAW, controls::kControlWindowData);
    WinRegisterClass(NULLHANDLE, WC_LISTBOX, controls::controlProc<ListBox, true>, CS_SIZEREDRAW,
                     controls::kControlWindowData);
}

void listSetItems(HWND list, std::vector<std::string> items) {
    if (ListBoxState* st = stateOf(list))
        st->setItems(std::move(items));
}

int listSelection(HWND list) {
    ListBoxState* st = stateOf(list);
    return st ? st->selection() : -1;
}

// Returns a copy, which stays valid when the list changes. A bad index gives the same empty string
// as an empty item does.
std::string listItem(HWND list, int index) {
    ListBoxState* st = stateOf(list);
    if (!st || index < 0 || index >= static_cast<int>(st->items().size()))
        return {};
    return st->items()[static_cast<std::size_t>(index)];
}

void listSelect(HWND list, int index) {
    if (ListBoxState* st = stateOf(list))
        st->select(index, false);
}

int listItemCount(HWND list) {
    ListBoxState* st = stateOf(list);
    return st ? static_cast<int>(st->items().size()) : 0;
}

int listTopIndex(HWND list) {
    ListBoxState* st = stateOf(list);
    return st ? st->top() : 0;
}

} // namespace pm::dialogs
