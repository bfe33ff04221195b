/* The candidates of a completion, listed just above the entry field on a
   second Tab. The list takes the keyboard while it is open: arrow keys move,
   Enter or a click picks, Escape closes, and any other key closes it and goes
   on to the entry field as typed. */
#include "console.h"

// Window id of the list box; CandidateListControl compares it with the low half of mp1 to tell the
// list's notifications from others.
#define ID_CANDIDATES 0x7C02
#define CANDIDATE_ROWS 8
#define CANDIDATE_MIN_WIDTH 240

// The list is created once and then only shown and hidden, so its visibility is the open state and
// no separate flag is kept.
BOOL CandidateListIsOpen(PCONSOLE pcs) {
    return pcs->list.hwnd != NULLHANDLE && WinIsWindowVisible(pcs->list.hwnd);
}

void CandidateListClose(PCONSOLE pcs) {
    if (!CandidateListIsOpen(pcs))
        return;
    // Asked before hiding, since hiding may move the focus. If the focus is already elsewhere, it
    // is left there.
    BOOL fHadFocus = WinQueryFocus(HWND_DESKTOP) == pcs->list.hwnd;
    WinShowWindow(pcs->list.hwnd, FALSE);
    if (fHadFocus)
        WinSetFocus(HWND_DESKTOP, pcs->hwndEntry);
}

static std::string ItemText(HWND hwndList, LONG i) {
    LONG cb = (LONG)LONGFROMMR(WinSendMsg(hwndList, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(i), 0));
    if (cb < 0)
        return "";
    // One byte more than the text, for the terminating NUL the list box writes; the resize below
    // cuts it off again.
    std::string str((size_t)cb + 1, '\0');
    WinSendMsg(hwndList, LM_QUERYITEMTEXT, MPFROM2SHORT(i, (USHORT)(cb + 1)), MPFROMP(&str[0]));
    str.resize((size_t)cb);
    return str;
}

static void Pick(PCONSOLE pcs) {
    HWND hwndList = pcs->list.hwnd;
    // The cast to SHORT keeps LIT_NONE negative: 0xFFFF becomes -1, not 65535, and the test below
    // catches it.
    LONG i =
        (SHORT)SHORT1FROMMR(WinSendMsg(hwndList, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
    if (i < 0)
        return;
    // Read before the list closes. The "shown" note also gets this far, but ConsoleCompletionPick
    // finds it among no candidates and changes nothing.
    std::string strItem = ItemText(hwndList, i);
    CandidateListClose(pcs);
    ConsoleCompletionPick(pcs, strItem);
}

static void SelectBy(HWND hwndList, LONG lDelta) {
    LONG c = (LONG)LONGFROMMR(WinSendMsg(hwndList, LM_QUERYITEMCOUNT, 0, 0));
    LONG i =
        (SHORT)SHORT1FROMMR(WinSendMsg(hwndList, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
    // Wraps at both ends: with 5 items, -1 from item 0 gives (-1 % 5 + 5) % 5 = 4. An empty list
    // would divide by zero, hence the test.
    if (c > 0)
        WinSendMsg(hwndList, LM_SELECTITEM, MPFROMSHORT((USHORT)(((i + lDelta) % c + c) % c)),
                   MPFROMSHORT(TRUE));
}

static MRESULT EXPENTRY CandidateListProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    PCONSOLE pcs = ConsoleOf(hwnd);
    PFNWP pfnListProc = pcs->list.pfnNext;
    if (msg == WM_BUTTON1DOWN) {
        // Arrow keys also raise LN_SELECT. The flag is set only while the list box handles the
        // press, so CandidateListControl can tell a click from a move.
        pcs->list.fClicking = TRUE;
        MRESULT mr = pfnListProc(hwnd, msg, mp1, mp2);
        pcs->list.fClicking = FALSE;
        return mr;
    }
    // A zero mp2 means the focus is being lost, and mp1 names its new owner. The list is hidden
    // directly, as CandidateListClose could pull the focus back to the entry field.
    if (msg == WM_SETFOCUS && !SHORT1FROMMP(mp2)) {
        MRESULT mr = pfnListProc(hwnd, msg, mp1, mp2);
        if (HWNDFROMMP(mp1) != hwnd)
            WinShowWindow(hwnd, FALSE);
        return mr;
    }
    if (msg != WM_CHAR)
        return pfnListProc(hwnd, msg, mp1, mp2);
    USHORT fs = CHARMSG_FS(mp1);
    USHORT vk = CHARMSG_VKEY(mp2);
    // Releases are used up here; otherwise letting go of the Tab that opened the list would reach
    // the end and close it.
    if (fs & KC_KEYUP)
        return MRFROMSHORT(TRUE);
    if (fs & KC_VIRTUALKEY) {
        switch (vk) {
        case VK_UP:
        case VK_DOWN:
        case VK_PAGEUP:
        case VK_PAGEDOWN:
        case VK_HOME:
        case VK_END:
            // With a modifier these keys are not the list's: they close it and go to the entry
            // field.
            if (fs & (KC_SHIFT | KC_CTRL | KC_ALT))
                break;
            return pfnListProc(hwnd, msg, mp1, mp2);
        case VK_ENTER:
        case VK_NEWLINE:
            // Set before the list box sees the key, because the pick moves the focus and the
            // release then arrives at the entry field.
            pcs->list.fEnterPicked = TRUE;
            return pfnListProc(hwnd, msg, mp1, mp2);
        case VK_TAB:
        case VK_BACKTAB:
            SelectBy(hwnd, (fs & KC_SHIFT) || vk == VK_BACKTAB ? -1 : 1);
            return MRFROMSHORT(TRUE);
        case VK_ESC:
            CandidateListClose(pcs);
            return MRFROMSHORT(TRUE);
        default:
            break;
        }
    }
    /* Anything else is meant for the line being typed. */
    CandidateListClose(pcs);
    return WinSendMsg(pcs->hwndEntry, WM_CHAR, mp1, mp2);
}

BOOL CandidateListCreate(PCONSOLE pcs) {
    // The entry field is the owner, so notifications go there. The size is a placeholder until
    // CandidateListShow sets it.
    HWND hwndList = WinCreateWindow(pcs->hwndFrame, WC_LISTBOX, "", WS_PARENTCLIP, 0, 0, 10, 10,
                                    pcs->hwndEntry, HWND_TOP, ID_CANDIDATES, NULL, NULL);
    if (hwndList == NULLHANDLE)
        return FALSE;
    // Stored before subclassing, since CandidateListProc needs the session from its first message
    // on.
    WinSetWindowPtr(hwndList, QWL_USER, pcs);
    pcs->list.pfnNext = WinSubclassWindow(hwndList, CandidateListProc);
    pcs->list.hwnd = hwndList;
    return TRUE;
}

void CandidateListShow(PCONSOLE pcs, const CANDIDATES& cand) {
    // A copy, so that the note added below stays out of the candidates a pick is checked against.
    std::vector<std::string> vstr = cand.vstr;
    HWND hwndList = pcs->list.hwnd;
    if (hwndList == NULLHANDLE || vstr.empty())
        return;
    /* A list that was cut says so on its last line, which picks nothing. */
    if (cand.cTotal > vstr.size())
        vstr.push_back("(" + std::to_string(vstr.size()) + " of " + std::to_string(cand.cTotal) +
                       " shown)");
    WinSendMsg(hwndList, LM_DELETEALL, 0, 0);
    for (const std::string& str : vstr)
        WinSendMsg(hwndList, LM_INSERTITEM, MPFROMSHORT((USHORT)LIT_END), MPFROMP(str.c_str()));
    /* Above the entry field, over the foot of the pane, as tall as the
       pane allows. */
    SWP swpEntry, swpPane;
    WinQueryWindowPos(pcs->hwndEntry, &swpEntry);
    // Coordinates grow upwards, so y + cy is a top edge. Without a pane there is no room above,
    // and the loop below shrinks the list to one row.
    LONG yTop = swpEntry.y + swpEntry.cy;
    if (pcs->hwndPane != NULLHANDLE && WinQueryWindowPos(pcs->hwndPane, &swpPane))
        yTop = swpPane.y + swpPane.cy;
    LONG cRows = vstr.size() < CANDIDATE_ROWS ? (LONG)vstr.size() : CANDIDATE_ROWS;
    LONG cy = (LONG)LONGFROMMR(WinSendMsg(hwndList, LM_QUERYFITHEIGHT, MPFROMLONG(cRows), 0));
    // Drops a row at a time until the list fits under yTop; one row stays even if it does not fit.
    while (cRows > 1 && swpEntry.y + swpEntry.cy + cy > yTop) {
        cRows--;
        cy = (LONG)LONGFROMMR(WinSendMsg(hwndList, LM_QUERYFITHEIGHT, MPFROMLONG(cRows), 0));
    }
    // Half the entry field, at least 240, but never wider than the field: 600 gives 300, 400 gives
    // 240, 200 gives 200.
    LONG cx = swpEntry.cx / 2 > CANDIDATE_MIN_WIDTH ? swpEntry.cx / 2 : CANDIDATE_MIN_WIDTH;
    if (cx > swpEntry.cx)
        cx = swpEntry.cx;
    WinSetWindowPos(hwndList, HWND_TOP, swpEntry.x, swpEntry.y + swpEntry.cy, cx, cy,
                    SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
    // Enter can then pick at once. This selection picks nothing itself, as fClicking is not set.
    WinSendMsg(hwndList, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
    WinSetFocus(HWND_DESKTOP, hwndList);
}

BOOL CandidateListControl(PCONSOLE pcs, MPARAM mp1) {
    if (SHORT1FROMMP(mp1) != ID_CANDIDATES)
        return FALSE;
    if (SHORT2FROMMP(mp1) == LN_ENTER || (SHORT2FROMMP(mp1) == LN_SELECT && pcs->list.fClicking))
        Pick(pcs);
    // TRUE even for notifications that pick nothing: they are still the list's.
    return TRUE;
}

BOOL CandidateListSwallowsKey(PCONSOLE pcs, MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    USHORT vk = CHARMSG_VKEY(mp2);
    BOOL fEnterUp = (fs & KC_KEYUP) && (fs & KC_VIRTUALKEY) && (vk == VK_ENTER || vk == VK_NEWLINE);
    if (!pcs->list.fEnterPicked)
        return FALSE;
    // Any new key press ends the wait, so a stale flag cannot swallow a later Enter's release.
    // Releases of other keys leave it set.
    if (!(fs & KC_KEYUP) || fEnterUp)
        pcs->list.fEnterPicked = FALSE;
    return fEnterUp;
}
