/* The pane as output flows into it and keys reach it: a view the user
   scrolled back stays where it is while output arrives, a selection the user
   made survives the appends, and the keys of typing go to the entry field.
   The three-step append reaches the pane as it always does; only what the
   pane then shows is kept. */
#include "console.h"

#define ID_MORE_BELOW 0x7C03
#define MORE_BELOW_WIDTH 230
#define MORE_BELOW_HEIGHT 18
/* Room for the pane's vertical and horizontal scroll bars. */
#define MORE_BELOW_MARGIN 20

/* The pane's own procedure beneath the flow: what it holds and shows. */
static LONG PaneQuery(HWND hwnd, ULONG msg, MPARAM mp1 = 0) {
    return (LONG)LONGFROMMR(ConsoleOf(hwnd)->flow.pfnNext(hwnd, msg, mp1, 0));
}

static void PaneShowFrom(HWND hwnd, LONG lFirst) {
    ConsoleOf(hwnd)->flow.pfnNext(hwnd, MLM_SETFIRSTCHAR, MPFROMLONG((ULONG)lFirst), 0);
}

/* Whether the pane shows its last line: scrolled as far down as it goes. */
static BOOL PaneAtEnd(HWND hwnd) {
    LONG lFirst = PaneQuery(hwnd, MLM_QUERYFIRSTCHAR);
    PaneShowFrom(hwnd, PaneQuery(hwnd, MLM_QUERYTEXTLENGTH));
    if (PaneQuery(hwnd, MLM_QUERYFIRSTCHAR) == lFirst)
        return TRUE;
    PaneShowFrom(hwnd, lFirst);
    return FALSE;
}

/* Over the pane's lower right corner, inside its scroll bars, and above the
   find bar while it is open. */
static void PlaceMoreBelow(HWND hwndPane) {
    HWND hwndMoreBelow = ConsoleOf(hwndPane)->flow.hwndMoreBelow;
    LONG cyBar = FindBarHeight(ConsoleOf(hwndPane));
    SWP swp;
    if (hwndMoreBelow == NULLHANDLE || !WinQueryWindowPos(hwndPane, &swp))
        return;
    LONG cx = swp.cx - 2 * MORE_BELOW_MARGIN < MORE_BELOW_WIDTH ? swp.cx - 2 * MORE_BELOW_MARGIN
                                                                : MORE_BELOW_WIDTH;
    WinSetWindowPos(hwndMoreBelow, HWND_TOP, swp.x + swp.cx - MORE_BELOW_MARGIN - cx,
                    swp.y + MORE_BELOW_MARGIN + cyBar, cx > 0 ? cx : 0, MORE_BELOW_HEIGHT,
                    SWP_MOVE | SWP_SIZE | SWP_ZORDER);
}

static void ShowMoreBelow(HWND hwndPane, BOOL fShow) {
    HWND hwndMoreBelow = ConsoleOf(hwndPane)->flow.hwndMoreBelow;
    if (hwndMoreBelow == NULLHANDLE || WinIsWindowVisible(hwndMoreBelow) == fShow)
        return;
    if (fShow)
        PlaceMoreBelow(hwndPane);
    WinShowWindow(hwndMoreBelow, fShow);
}

static void PaneScrollToEnd(HWND hwnd) {
    PaneShowFrom(hwnd, PaneQuery(hwnd, MLM_QUERYTEXTLENGTH));
    ShowMoreBelow(hwnd, FALSE);
}

/* An append puts the caret at the end, which would scroll a view the user
   moved back down to the end and drop the user's selection. */
static MRESULT AppendCaret(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    PANEFLOW& f = ConsoleOf(hwnd)->flow;
    LONG lFirst = PaneQuery(hwnd, MLM_QUERYFIRSTCHAR);
    f.lKeptAnchor = PaneQuery(hwnd, MLM_QUERYSEL, MPFROMSHORT(MLFQS_ANCHORSEL));
    f.lKeptCursor = PaneQuery(hwnd, MLM_QUERYSEL, MPFROMSHORT(MLFQS_CURSORSEL));
    /* A caret the user is dragging from (the pane holds the mouse) is kept
       too: the drag goes on from where it began. */
    f.fKeepSelection = f.lKeptAnchor != f.lKeptCursor || WinQueryCapture(HWND_DESKTOP) == hwnd;
    MRESULT mr = f.pfnNext(hwnd, MLM_SETSEL, mp1, mp2);
    if (PaneQuery(hwnd, MLM_QUERYFIRSTCHAR) != lFirst) {
        PaneShowFrom(hwnd, lFirst); /* the end was out of view: it stays so */
        ShowMoreBelow(hwnd, TRUE);
    }
    f.fAppending = TRUE;
    return mr;
}

static MRESULT AppendText(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    PANEFLOW& f = ConsoleOf(hwnd)->flow;
    f.fAppending = FALSE;
    LONG lBefore = PaneQuery(hwnd, MLM_QUERYTEXTLENGTH);
    MRESULT mr = f.pfnNext(hwnd, MLM_INSERT, mp1, mp2);
    if (!f.fKeepSelection)
        return mr;
    /* Past the capacity the oldest text went: the selection moves with the
       text, or goes with it. */
    LONG lDropped = lBefore + (LONG)LONGFROMMR(mr) - PaneQuery(hwnd, MLM_QUERYTEXTLENGTH);
    if (f.lKeptAnchor < lDropped || f.lKeptCursor < lDropped)
        return mr;
    LONG lFirst = PaneQuery(hwnd, MLM_QUERYFIRSTCHAR);
    BOOL fFollowing = PaneAtEnd(hwnd);
    f.pfnNext(hwnd, MLM_SETSEL, MPFROMLONG((ULONG)(f.lKeptAnchor - lDropped)),
              MPFROMLONG((ULONG)(f.lKeptCursor - lDropped)));
    if (fFollowing)
        PaneScrollToEnd(hwnd);
    else
        PaneShowFrom(hwnd, lFirst);
    return mr;
}

/* Ctrl+L: the pane is emptied; the interpreter and what it still prints
   are not touched. */
static BOOL IsClearKey(USHORT fs, MPARAM mp2) {
    return (fs & KC_CHAR) && (fs & KC_CTRL) && !(fs & (KC_KEYUP | KC_ALT | KC_SHIFT)) &&
           (CHARMSG_CHR(mp2) | 0x20) == 'l';
}

void PaneFlowClear(PCONSOLE pcs) {
    HWND hwnd = pcs->hwndPane;
    WinSendMsg(hwnd, MLM_DELETE, MPFROMLONG(0),
               MPFROMLONG((ULONG)PaneQuery(hwnd, MLM_QUERYTEXTLENGTH)));
    ShowMoreBelow(hwnd, FALSE);
}

void PaneFlowPlaceNotes(PCONSOLE pcs) {
    if (pcs->flow.hwndMoreBelow != NULLHANDLE && WinIsWindowVisible(pcs->flow.hwndMoreBelow))
        PlaceMoreBelow(pcs->hwndPane);
    if (pcs->cont.hwndStrip != NULLHANDLE && WinIsWindowVisible(pcs->cont.hwndStrip))
        ContinuationPlace(pcs);
}

/* The keys of the pane's commands, alike in the pane and the entry field:
   clear, text size, save, find, the context menu (TRUE: used). */
static BOOL CommandKey(PCONSOLE pcs, MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    if (IsClearKey(fs, mp2)) {
        PaneFlowClear(pcs);
        return TRUE;
    }
    if (ZoomKey(pcs, mp1, mp2) || FindKey(pcs, mp1, mp2))
        return TRUE;
    if (IsSaveKey(mp1, mp2)) {
        ConsoleSavePane(pcs);
        return TRUE;
    }
    if (IsSaveCommandsKey(mp1, mp2)) {
        ConsoleSaveCommands(pcs);
        return TRUE;
    }
    if (IsPaneMenuKey(mp1, mp2)) {
        PaneMenuShow(pcs, TRUE, 0, 0);
        return TRUE;
    }
    return FALSE;
}

/* Keys of typing, pressed with the pane focused, go on to the entry field as
   in a terminal; the pane keeps those of reading and selecting. */
static BOOL IsEntryKey(USHORT fs, MPARAM mp2) {
    if (fs & (KC_KEYUP | KC_CTRL | KC_ALT))
        return FALSE;
    if (fs & KC_VIRTUALKEY) {
        switch (CHARMSG_VKEY(mp2)) {
        case VK_BACKSPACE:
            return TRUE;
        case VK_ENTER:
        case VK_NEWLINE:
            return FALSE; /* sent from the pane on its release, see below */
        case VK_TAB:
        case VK_UP:
        case VK_DOWN:
            return !(fs & KC_SHIFT);
        case VK_SPACE:
            break;
        default:
            return FALSE;
        }
    }
    return (fs & KC_CHAR) != 0;
}

static MRESULT EXPENTRY PaneFlowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    PCONSOLE pcs = ConsoleOf(hwnd);
    PFNWP pfnPaneNext = pcs->flow.pfnNext;
    HWND hwndMoreBelow = pcs->flow.hwndMoreBelow;
    HWND hwndEntry = pcs->hwndEntry;
    switch (msg) {
    case MLM_SETSEL: {
        LONG lLength = PaneQuery(hwnd, MLM_QUERYTEXTLENGTH);
        if ((LONG)LONGFROMMP(mp1) == lLength && (LONG)LONGFROMMP(mp2) == lLength)
            return AppendCaret(hwnd, mp1, mp2);
        pcs->flow.fAppending = FALSE;
        break;
    }
    case MLM_INSERT:
        if (pcs->flow.fAppending)
            return AppendText(hwnd, mp1, mp2);
        break;
    case WM_SIZE: {
        /* A pane that showed its end still does after a change of size. */
        BOOL fAtEnd = PaneAtEnd(hwnd);
        MRESULT mr = pfnPaneNext(hwnd, msg, mp1, mp2);
        if (fAtEnd)
            PaneScrollToEnd(hwnd);
        PlaceMoreBelow(hwnd);
        if (FindBarIsOpen(pcs))
            FindBarPlace(pcs);
        return mr;
    }
    case WM_VSCROLL:
    case WM_BUTTON1UP: {
        /* Scrolled down to the end by hand: nothing more is below. */
        MRESULT mr = pfnPaneNext(hwnd, msg, mp1, mp2);
        if (hwndMoreBelow != NULLHANDLE && WinIsWindowVisible(hwndMoreBelow) && PaneAtEnd(hwnd))
            ShowMoreBelow(hwnd, FALSE);
        return mr;
    }
    case WM_CHAR: {
        USHORT fs = CHARMSG_FS(mp1);
        USHORT vk = CHARMSG_VKEY(mp2);
        if ((fs & KC_VIRTUALKEY) && (fs & KC_KEYUP) && (vk == VK_ENTER || vk == VK_NEWLINE) &&
            hwndEntry != NULLHANDLE) {
            /* The release sends the field's line, as with the pane focused;
               the next line is then typed in the field. */
            MRESULT mr = pfnPaneNext(hwnd, msg, mp1, mp2);
            WinSetFocus(HWND_DESKTOP, hwndEntry);
            return mr;
        }
        if (fs & KC_KEYUP)
            break;
        if ((fs & KC_VIRTUALKEY) && vk == VK_ESC && !(fs & (KC_SHIFT | KC_CTRL | KC_ALT)) &&
            hwndEntry != NULLHANDLE) {
            WinSetFocus(HWND_DESKTOP, hwndEntry);
            return MRFROMSHORT(TRUE);
        }
        if (CommandKey(pcs, mp1, mp2))
            return MRFROMSHORT(TRUE);
        if (IsEntryKey(fs, mp2) && hwndEntry != NULLHANDLE) {
            WinSetFocus(HWND_DESKTOP, hwndEntry);
            return WinSendMsg(hwndEntry, WM_CHAR, mp1, mp2);
        }
        /* The pane's own keys may bring its end into view. */
        MRESULT mr = pfnPaneNext(hwnd, msg, mp1, mp2);
        if (hwndMoreBelow != NULLHANDLE && WinIsWindowVisible(hwndMoreBelow) && PaneAtEnd(hwnd))
            ShowMoreBelow(hwnd, FALSE);
        return mr;
    }
    default:
        break;
    }
    return pfnPaneNext(hwnd, msg, mp1, mp2);
}

/* The pane's keys and view, as the entry field asks: a page up or down,
   its top or its end, and the pane's commands; typing, End and sending a
   line bring its end back.
   FALSE when the key is not one of them. */
BOOL PaneFlowEntryKey(PCONSOLE pcs, MPARAM mp1, MPARAM mp2) {
    HWND hwndOutput = pcs->hwndPane;
    USHORT fs = CHARMSG_FS(mp1);
    if (hwndOutput == NULLHANDLE || (fs & (KC_KEYUP | KC_ALT)))
        return FALSE;
    if (CommandKey(pcs, mp1, mp2))
        return TRUE;
    if (fs & KC_VIRTUALKEY) {
        USHORT vk = CHARMSG_VKEY(mp2);
        BOOL fCtrl = (fs & KC_CTRL) != 0;
        if ((vk == VK_PAGEUP || vk == VK_PAGEDOWN) && !fCtrl) {
            WinSendMsg(hwndOutput, WM_VSCROLL, 0,
                       MPFROM2SHORT(0, vk == VK_PAGEUP ? SB_PAGEUP : SB_PAGEDOWN));
            return TRUE;
        }
        if ((vk == VK_HOME || vk == VK_END) && fCtrl && !(fs & KC_SHIFT)) {
            if (vk == VK_HOME)
                PaneShowFrom(hwndOutput, 0);
            else
                PaneScrollToEnd(hwndOutput);
            return TRUE;
        }
        /* Sending a line, or End, brings the end back; the field still
           takes End for itself. */
        if (vk == VK_ENTER || vk == VK_NEWLINE || (vk == VK_END && !(fs & KC_SHIFT))) {
            PaneScrollToEnd(hwndOutput);
            return FALSE;
        }
    }
    if ((fs & KC_CHAR) && !(fs & KC_CTRL))
        PaneScrollToEnd(hwndOutput);
    return FALSE;
}

BOOL PaneFlowInstall(PCONSOLE pcs) {
    HWND hwndPane = pcs->hwndPane;
    if (hwndPane == NULLHANDLE)
        return FALSE;
    pcs->flow.pfnNext = WinSubclassWindow(hwndPane, PaneFlowProc);
    HWND hwndMoreBelow =
        WinCreateWindow(WinQueryWindow(hwndPane, QW_PARENT), WC_STATIC,
                        "More output below: Ctrl+End", SS_TEXT | DT_CENTER | DT_VCENTER, 0, 0, 10,
                        10, hwndPane, HWND_TOP, ID_MORE_BELOW, NULL, NULL);
    if (hwndMoreBelow != NULLHANDLE) {
        ULONG ulBack = 0x00FFF3B0, ulFore = 0x00000000; /* a pale yellow note */
        WinSetPresParam(hwndMoreBelow, PP_BACKGROUNDCOLOR, sizeof ulBack, &ulBack);
        WinSetPresParam(hwndMoreBelow, PP_FOREGROUNDCOLOR, sizeof ulFore, &ulFore);
    }
    pcs->flow.hwndMoreBelow = hwndMoreBelow;
    return pcs->flow.pfnNext != NULL;
}
