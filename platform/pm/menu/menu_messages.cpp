// The MM_* messages. Those with an "include submenus" flag search the
// pull-downs below the menu as well, so the bar answers for all its items.
#include "menu/menu_mode.h"
#include "menu/menu_window.h"

#include <algorithm>
#include <cstring>

namespace pm::menu {

namespace {

// For messages that take the flag, the low word of mp1 is the item id and the high word says
// whether pull-downs are searched too.
bool deepFlag(MPARAM mp1) {
    return SHORT2FROMMP(mp1) != 0;
}

MRESULT queryItem(MenuWindow& menu, MPARAM mp1, MENUITEM* out) {
    auto found = menu.find(SHORT1FROMMP(mp1), deepFlag(mp1));
    if (!found.menu || !out)
        return MRFROMSHORT(FALSE);
    *out = found.menu->items().at(found.index).info;
    // The stored iPosition is not renumbered when items come and go, so the copy gets the current
    // index. It counts within the menu that holds the item, which may be a pull-down.
    out->iPosition = static_cast<SHORT>(found.index);
    return MRFROMSHORT(TRUE);
}

MRESULT setItem(MenuWindow& menu, MPARAM mp1, const MENUITEM* in) {
    if (!in)
        return MRFROMSHORT(FALSE);
    auto found = menu.find(in->id, deepFlag(mp1));
    if (!found.menu)
        return MRFROMSHORT(FALSE);
    MENUITEM& info = found.menu->items().at(found.index).info;
    // Setting an item does not move it: the caller's iPosition is dropped and the stored one kept.
    // The item's text is left alone as well.
    SHORT position = info.iPosition;
    info = *in;
    info.iPosition = position;
    // The owner link is how a pull-down finds its way up to the bar's menu mode and to the window
    // that gets its commands.
    if (in->hwndSubMenu != NULLHANDLE)
        WinSetOwner(in->hwndSubMenu, found.menu->hwnd());
    found.menu->changed();
    return MRFROMSHORT(TRUE);
}

// Inserts into this very menu; there is no search through the pull-downs.
MRESULT insertItem(MenuWindow& menu, const MENUITEM* in, PCSZ text) {
    if (!in)
        return MRFROMSHORT(static_cast<USHORT>(MIT_ERROR));
    if (in->hwndSubMenu != NULLHANDLE)
        WinSetOwner(in->hwndSubMenu, menu.hwnd());
    int at = menu.items().insert(*in, (in->afStyle & MIS_TEXT) && text ? text : "");
    // Keeps the highlight on the same item: with item 2 highlighted, an insertion at 1 moves it to
    // 3. This has to follow the insertion, because setHilite turns an index past the end into -1.
    // With no highlight (-1) nothing moves.
    if (menu.hilite() >= at)
        menu.setHilite(menu.hilite() + 1);
    menu.changed();
    return MRFROMSHORT(static_cast<USHORT>(at));
}

MRESULT removeItem(MenuWindow& menu, MPARAM mp1, bool destroySubmenu) {
    auto found = menu.find(SHORT1FROMMP(mp1), deepFlag(mp1));
    // When the id is not found the result is the count of the menu addressed; after a removal it
    // is the count of the menu that held the item.
    if (!found.menu)
        return MRFROMSHORT(static_cast<USHORT>(menu.items().count()));
    MenuWindow& holder = *found.menu;
    // Adjusted before the item goes, so the highlight stays on its item: with 3 highlighted,
    // removing 1 leaves 2. Removing the highlighted item clears the highlight.
    if (holder.hilite() == found.index)
        holder.setHilite(-1);
    else if (holder.hilite() > found.index)
        holder.setHilite(holder.hilite() - 1);
    // The local copy keeps the submenu handle readable once the list has let go of the item. For
    // MM_REMOVEITEM the submenu window lives on.
    Item item = holder.items().removeAt(found.index);
    if (destroySubmenu && item.info.hwndSubMenu != NULLHANDLE)
        WinDestroyWindow(item.info.hwndSubMenu);
    holder.changed();
    return MRFROMSHORT(static_cast<USHORT>(holder.items().count()));
}

MRESULT queryText(MenuWindow& menu, MPARAM mp1, PSZ buffer) {
    // The high word of mp1 is the buffer size here, not a flag, so the search includes submenus
    // unconditionally.
    auto found = menu.find(SHORT1FROMMP(mp1), true);
    SHORT max = static_cast<SHORT>(SHORT2FROMMP(mp1));
    if (!found.menu || !buffer || max <= 0)
        return MRFROMSHORT(0);
    const std::string& text = found.menu->items().at(found.index).text;
    // One byte is kept for the terminator: with max 5, "Open file" gives "Open" and a result of 4.
    // The check for max <= 0 above keeps max - 1 from wrapping to a huge size.
    size_t n = std::min(text.size(), static_cast<size_t>(max - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return MRFROMSHORT(static_cast<USHORT>(n));
}

MRESULT setText(MenuWindow& menu, MPARAM mp1, PCSZ text) {
    auto found = menu.find(SHORT1FROMMP(mp1), true);
    if (!found.menu)
        return MRFROMSHORT(FALSE);
    // A null text is stored as an empty one.
    found.menu->items().at(found.index).text = text ? text : "";
    found.menu->changed();
    return MRFROMSHORT(TRUE);
}

MRESULT setAttr(MenuWindow& menu, MPARAM mp1, MPARAM mp2) {
    auto found = menu.find(SHORT1FROMMP(mp1), deepFlag(mp1));
    if (!found.menu)
        return MRFROMSHORT(FALSE);
    USHORT mask = SHORT1FROMMP(mp2), values = SHORT2FROMMP(mp2);
    USHORT& attr = found.menu->items().at(found.index).info.afAttribute;
    // Bits in the mask come from values, the others stay: attr 5, mask 6 and values 2 give (5 &
    // ~6) | 2 = 3. An unchanged result skips the repaint.
    USHORT now = static_cast<USHORT>((attr & ~mask) | (values & mask));
    if (now != attr) {
        attr = now;
        found.menu->changed();
    }
    return MRFROMSHORT(TRUE);
}

MRESULT queryAttr(MenuWindow& menu, MPARAM mp1, MPARAM mp2) {
    auto found = menu.find(SHORT1FROMMP(mp1), deepFlag(mp1));
    if (!found.menu)
        return MRFROMSHORT(0);
    // Only the bits asked for come back, so 0 can mean either that none is set or that the item
    // was not found.
    return MRFROMSHORT(found.menu->items().at(found.index).info.afAttribute & SHORT1FROMMP(mp2));
}

MRESULT queryRect(MenuWindow& menu, MPARAM mp1, RECTL* out) {
    auto found = menu.find(SHORT1FROMMP(mp1), deepFlag(mp1));
    if (!found.menu || !out)
        return MRFROMSHORT(FALSE);
    auto rects = found.menu->itemRects();
    // The rectangle is relative to the window holding the item, which may be a pull-down rather
    // than the menu that got the message.
    const gfx::Rect& r = rects.at(static_cast<size_t>(found.index));
    *out = RECTL{r.xLeft, r.yBottom, r.xRight, r.yTop};
    return MRFROMSHORT(TRUE);
}

MRESULT selectItem(MenuWindow& menu, MPARAM mp1) {
    SHORT id = static_cast<SHORT>(SHORT1FROMMP(mp1));
    // Clears this menu's highlight only; open pull-downs stay open.
    if (id == MIT_NONE) {
        menu.setHilite(-1);
        return MRFROMSHORT(TRUE);
    }
    auto found = menu.find(static_cast<USHORT>(id), deepFlag(mp1));
    if (!found.menu)
        return MRFROMSHORT(FALSE);
    // In menu mode the selection has to go through MenuMode, which keeps track of the open
    // pull-downs. Outside it only the highlight moves and nothing opens.
    MenuMode* mode = menu.mode();
    if (mode && mode->active())
        mode->select(*found.menu, found.index);
    else
        found.menu->setHilite(found.index);
    return MRFROMSHORT(TRUE);
}

MRESULT selectedId(MenuWindow& menu, MPARAM mp1) {
    MenuWindow* m = &menu;
    // With submenus included, follow the highlighted items down.
    while (deepFlag(mp1) && m->items().valid(m->hilite())) {
        MenuWindow* sub = MenuWindow::from(m->items().at(m->hilite()).info.hwndSubMenu);
        // Goes down only into a visible pull-down with a highlight of its own. If a bar item's
        // pull-down is open but has nothing highlighted, the bar item's id is the answer.
        if (!sub || !WinIsWindowVisible(sub->hwnd()) || !sub->items().valid(sub->hilite()))
            break;
        m = sub;
    }
    if (!m->items().valid(m->hilite()))
        return MRFROMSHORT(static_cast<USHORT>(MIT_NONE));
    return MRFROMSHORT(m->items().at(m->hilite()).info.id);
}

} // namespace

// Sets handled to false for messages it does not know; the null result then means nothing and the
// caller goes on with its own handling.
MRESULT menuMessage(MenuWindow& menu, ULONG msg, MPARAM mp1, MPARAM mp2, bool& handled) {
    handled = true;
    MenuItems& items = menu.items();
    switch (msg) {
    case MM_INSERTITEM:
        return insertItem(menu, static_cast<const MENUITEM*>(PVOIDFROMMP(mp1)),
                          static_cast<PCSZ>(PVOIDFROMMP(mp2)));
    case MM_DELETEITEM:
        return removeItem(menu, mp1, true);
    case MM_REMOVEITEM:
        return removeItem(menu, mp1, false);
    case MM_QUERYITEM:
        return queryItem(menu, mp1, static_cast<MENUITEM*>(PVOIDFROMMP(mp2)));
    case MM_SETITEM:
        return setItem(menu, mp1, static_cast<const MENUITEM*>(PVOIDFROMMP(mp2)));
    case MM_QUERYITEMCOUNT:
        return MRFROMSHORT(static_cast<USHORT>(items.count()));
    case MM_ITEMIDFROMPOSITION: {
        // Read as signed, so 0xFFFF becomes -1 and fails the range check.
        int at = static_cast<SHORT>(SHORT1FROMMP(mp1));
        return MRFROMSHORT(items.valid(at) ? items.at(at).info.id : static_cast<USHORT>(MID_ERROR));
    }
    case MM_ITEMPOSITIONFROMID: {
        auto found = menu.find(SHORT1FROMMP(mp1), deepFlag(mp1));
        // The index is relative to the menu that holds the item, and the result does not tell
        // which menu that is.
        return MRFROMSHORT(static_cast<USHORT>(found.menu ? found.index : MIT_NONE));
    }
    case MM_QUERYITEMTEXT:
        return queryText(menu, mp1, static_cast<PSZ>(PVOIDFROMMP(mp2)));
    case MM_QUERYITEMTEXTLENGTH: {
        // Counts the bytes of the whole text, with the "~" mark and the hint but without the
        // terminator, so a buffer for MM_QUERYITEMTEXT needs one more.
        auto found = menu.find(SHORT1FROMMP(mp1), true);
        return MRFROMSHORT(
            static_cast<USHORT>(found.menu ? found.menu->items().at(found.index).text.size() : 0));
    }
    case MM_SETITEMTEXT:
        return setText(menu, mp1, static_cast<PCSZ>(PVOIDFROMMP(mp2)));
    case MM_SETITEMATTR:
        return setAttr(menu, mp1, mp2);
    case MM_QUERYITEMATTR:
        return queryAttr(menu, mp1, mp2);
    case MM_ISITEMVALID: {
        auto found = menu.find(SHORT1FROMMP(mp1), deepFlag(mp1));
        return MRFROMSHORT(found.menu && found.menu->items().at(found.index).selectable());
    }
    case MM_QUERYITEMRECT:
        return queryRect(menu, mp1, static_cast<RECTL*>(PVOIDFROMMP(mp2)));
    case MM_SELECTITEM:
        return selectItem(menu, mp1);
    case MM_QUERYSELITEMID:
        return selectedId(menu, mp1);
    case MM_STARTMENUMODE:
        // mode() is null when the topmost menu in the owner chain is not a bar.
        if (MenuMode* mode = menu.mode()) {
            mode->start(SHORT1FROMMP(mp1) != 0);
            return MRFROMSHORT(TRUE);
        }
        return MRFROMSHORT(FALSE);
    case MM_ENDMENUMODE:
        if (MenuMode* mode = menu.mode()) {
            mode->end();
            return MRFROMSHORT(TRUE);
        }
        return MRFROMSHORT(FALSE);
    default:
        handled = false;
        return nullptr;
    }
}

} // namespace pm::menu
