/* The find bar: Ctrl+F opens it over the foot of the pane, as the list of
   candidates lies over it, so the frame's layout stays as it is. Typing
   searches as it goes, from where the search began; every match the pane
   shows is marked and the one found is selected. Enter or F3 finds the next
   one, Shift+Enter or Shift+F3 the one before, both around the end of the
   text; Escape closes the bar and goes back to the entry field. The pane
   searches and marks by itself (MLM_SEARCH, MLM_SETHIGHLIGHT): the text is
   never touched. */
#include "console.h"
#include "sysutil.h"

#include <cstring>

#define ID_FIND_BAR 0x7C04
#define ID_FIND_LABEL 0x7C05
#define ID_FIND_FIELD 0x7C06
#define ID_FIND_CASE 0x7C07
#define ID_FIND_STATUS 0x7C08
#define FIND_BAR_HEIGHT 26
#define FIND_FIELD_MAX 256
#define FIND_LABEL_WIDTH 40
#define FIND_FIELD_WIDTH 260
#define FIND_CASE_WIDTH 110
#define FIND_STATUS_WIDTH 150

#define FIND_BAR_COLOR 0x00E4E4E4
#define FIND_FIELD_COLOR 0x00FFFFFF
#define FIND_MISSED_COLOR 0x00FFD4D4 /* the field when nothing matches */

BOOL FindBarIsOpen(PCONSOLE pcs) {
    return pcs->find.hwndBar != NULLHANDLE && WinIsWindowVisible(pcs->find.hwndBar);
}

LONG FindBarHeight(PCONSOLE pcs) {
    return FindBarIsOpen(pcs) ? FIND_BAR_HEIGHT : 0;
}

/* Over the pane's foot, inside its border, beside its vertical scroll bar. */
void FindBarPlace(PCONSOLE pcs) {
    FINDBAR& f = pcs->find;
    SWP swp;
    if (f.hwndBar == NULLHANDLE || !WinQueryWindowPos(pcs->hwndPane, &swp))
        return;
    LONG cxBar = swp.cx - 2 - WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
    LONG x = swp.x + 1, y = swp.y + 1;
    WinSetWindowPos(f.hwndBar, HWND_TOP, x, y, cxBar > 0 ? cxBar : 0, FIND_BAR_HEIGHT,
                    SWP_MOVE | SWP_SIZE | SWP_ZORDER);
    LONG xAt = x + 6;
    struct {
        HWND hwnd;
        LONG cx;
    } parts[] = {{f.hwndLabel, FIND_LABEL_WIDTH},
                 {f.hwndField, FIND_FIELD_WIDTH},
                 {f.hwndCase, FIND_CASE_WIDTH},
                 {f.hwndStatus, FIND_STATUS_WIDTH}};
    for (auto& part : parts) {
        LONG cx = part.cx < x + cxBar - xAt ? part.cx : x + cxBar - xAt;
        WinSetWindowPos(part.hwnd, HWND_TOP, xAt, y + 3, cx > 0 ? cx : 0, FIND_BAR_HEIGHT - 6,
                        SWP_MOVE | SWP_SIZE | SWP_ZORDER);
        xAt += part.cx + 8;
    }
}

static void ShowBar(PCONSOLE pcs, BOOL fShow) {
    FINDBAR& f = pcs->find;
    for (HWND hwnd : {f.hwndBar, f.hwndLabel, f.hwndField, f.hwndCase, f.hwndStatus})
        WinShowWindow(hwnd, fShow);
}

static void SetStatus(PCONSOLE pcs, const char* pszStatus, BOOL fMissed) {
    FINDBAR& f = pcs->find;
    WinSetWindowText(f.hwndStatus, pszStatus);
    ULONG ulBack = fMissed ? FIND_MISSED_COLOR : FIND_FIELD_COLOR;
    WinSetPresParam(f.hwndField, PP_BACKGROUNDCOLOR, sizeof ulBack, &ulBack);
}

static LONG PaneLong(PCONSOLE pcs, ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0) {
    return (LONG)LONGFROMMR(WinSendMsg(pcs->hwndPane, msg, mp1, mp2));
}

/* The rows the pane shows at once: how far from the last line its view can
   begin. A pane that shows all its text tells only that much. */
static LONG PaneRows(PCONSOLE pcs) {
    LONG lFirst = PaneLong(pcs, MLM_QUERYFIRSTCHAR);
    LONG cLines = PaneLong(pcs, MLM_QUERYLINECOUNT);
    WinSendMsg(pcs->hwndPane, MLM_SETFIRSTCHAR,
               MPFROMLONG((ULONG)PaneLong(pcs, MLM_QUERYTEXTLENGTH)), 0);
    LONG lTopAtEnd =
        PaneLong(pcs, MLM_LINEFROMCHAR, MPFROMLONG((ULONG)PaneLong(pcs, MLM_QUERYFIRSTCHAR)));
    WinSendMsg(pcs->hwndPane, MLM_SETFIRSTCHAR, MPFROMLONG((ULONG)lFirst), 0);
    return lTopAtEnd > 0 ? cLines - lTopAtEnd : cLines;
}

/* A match the pane scrolled into view may lie under the bar: then it comes
   up to the middle of the view. */
static void ShowAboveBar(PCONSOLE pcs, LONG lMatch) {
    SWP swp;
    LONG cRows = PaneRows(pcs);
    if (cRows <= 0 || !WinQueryWindowPos(pcs->hwndPane, &swp))
        return;
    LONG cyRow = (swp.cy - 2 - WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL)) / cRows;
    LONG cCovered = cyRow > 0 ? (FIND_BAR_HEIGHT + cyRow - 1) / cyRow : 1;
    LONG lTop =
        PaneLong(pcs, MLM_LINEFROMCHAR, MPFROMLONG((ULONG)PaneLong(pcs, MLM_QUERYFIRSTCHAR)));
    LONG lLine = PaneLong(pcs, MLM_LINEFROMCHAR, MPFROMLONG((ULONG)lMatch));
    if (lLine < lTop + cRows - cCovered)
        return;
    LONG lNewTop = lLine - cRows / 2 > 0 ? lLine - cRows / 2 : 0;
    WinSendMsg(pcs->hwndPane, MLM_SETFIRSTCHAR,
               MPFROMLONG((ULONG)PaneLong(pcs, MLM_CHARFROMLINE, MPFROMLONG((ULONG)lNewTop))), 0);
}

/* One search of the pane for what the field holds; FALSE when none. */
static BOOL Search(PCONSOLE pcs, const std::string& strFind, LONG lStart, LONG lStop, BOOL fBack,
                   LONG* plFound) {
    MLE_SEARCHDATA sd;
    memset(&sd, 0, sizeof sd);
    sd.cb = sizeof sd;
    sd.pchFind = (PCHAR)strFind.data();
    sd.cchFind = (SHORT)strFind.size();
    sd.iptStart = lStart;
    sd.iptStop = lStop;
    ULONG fl = MLFSEARCH_SELECTMATCH | (fBack ? MLFSEARCH_BACKWARD : 0) |
               (WinSendMsg(pcs->find.hwndCase, BM_QUERYCHECK, 0, 0) ? MLFSEARCH_CASESENSITIVE : 0);
    if (!WinSendMsg(pcs->hwndPane, MLM_SEARCH, MPFROMLONG(fl), MPFROMP(&sd)))
        return FALSE;
    *plFound = sd.iptStart;
    return TRUE;
}

/* Finds from lFrom on (back: the last match before it), around the end of
   the text when need be, and shows what it found; every match is marked. */
static void FindFrom(PCONSOLE pcs, LONG lFrom, BOOL fBack) {
    FINDBAR& f = pcs->find;
    std::string strFind = ConsoleFieldText(f.hwndField);
    MLE_SEARCHDATA sd;
    memset(&sd, 0, sizeof sd);
    sd.cb = sizeof sd;
    sd.pchFind = (PCHAR)strFind.data();
    sd.cchFind = (SHORT)strFind.size();
    ULONG flCase = WinSendMsg(f.hwndCase, BM_QUERYCHECK, 0, 0) ? MLFSEARCH_CASESENSITIVE : 0;
    WinSendMsg(pcs->hwndPane, MLM_SETHIGHLIGHT, MPFROMLONG(flCase),
               strFind.empty() ? 0 : MPFROMP(&sd));
    if (strFind.empty()) {
        SetStatus(pcs, "", FALSE);
        return;
    }
    LONG lLength = PaneLong(pcs, MLM_QUERYTEXTLENGTH);
    if (lFrom > lLength)
        lFrom = lLength;
    LONG lFound;
    const char* pszStatus = "";
    BOOL fFound;
    if (fBack) {
        fFound = Search(pcs, strFind, lFrom, -1, TRUE, &lFound);
        if (!fFound && (fFound = Search(pcs, strFind, lLength, lFrom, TRUE, &lFound)))
            pszStatus = "From the end";
    } else {
        fFound = Search(pcs, strFind, lFrom, -1, FALSE, &lFound);
        /* Around from the top, up to matches that begin where the first
           search began. */
        if (!fFound &&
            (fFound = Search(pcs, strFind, 0, lFrom + (LONG)strFind.size() - 1, FALSE, &lFound)))
            pszStatus = "From the top";
    }
    if (!fFound) {
        SetStatus(pcs, "Not found", TRUE);
        return;
    }
    f.lOrigin = lFound;
    SetStatus(pcs, pszStatus, FALSE);
    ShowAboveBar(pcs, lFound);
}

void FindNext(PCONSOLE pcs, BOOL fBack) {
    if (!FindBarIsOpen(pcs)) {
        FindBarOpen(pcs);
        if (ConsoleFieldText(pcs->find.hwndField).empty())
            return;
    }
    LONG lMin = PaneLong(pcs, MLM_QUERYSEL, MPFROMSHORT(MLFQS_MINSEL));
    LONG lMax = PaneLong(pcs, MLM_QUERYSEL, MPFROMSHORT(MLFQS_MAXSEL));
    /* From just after the match shown (or before it), else from the caret. */
    FindFrom(pcs, fBack ? lMin : (lMax > lMin ? lMin + 1 : lMin), fBack);
}

void FindBarOpen(PCONSOLE pcs) {
    FINDBAR& f = pcs->find;
    if (f.hwndBar == NULLHANDLE)
        return;
    LONG lMin = PaneLong(pcs, MLM_QUERYSEL, MPFROMSHORT(MLFQS_MINSEL));
    LONG lMax = PaneLong(pcs, MLM_QUERYSEL, MPFROMSHORT(MLFQS_MAXSEL));
    /* A short selection on one line is what to look for (when the bar
       opens; once open, the selection is the match it found). */
    if (!FindBarIsOpen(pcs) && lMax > lMin && lMax - lMin <= FIND_FIELD_MAX) {
        std::string strSel((size_t)(lMax - lMin) + 1, '\0');
        LONG cb = PaneLong(pcs, MLM_QUERYSELTEXT, MPFROMP(&strSel[0]));
        strSel.resize(cb > 0 ? (size_t)cb : 0);
        if (!strSel.empty() && strSel.find_first_of("\r\n") == std::string::npos &&
            strSel.find('\0') == std::string::npos && SysIsUtf8(strSel)) {
            f.fFilling = TRUE;
            WinSetWindowText(f.hwndField, strSel.c_str());
            f.fFilling = FALSE;
        }
    }
    /* Typing searches from the selection, else from the top of the view. */
    f.lOrigin = lMax > lMin ? lMin : PaneLong(pcs, MLM_QUERYFIRSTCHAR);
    if (!FindBarIsOpen(pcs)) {
        FindBarPlace(pcs);
        ShowBar(pcs, TRUE);
        PaneFlowPlaceNotes(pcs);
    }
    WinSetFocus(HWND_DESKTOP, f.hwndField);
    LONG cb = WinQueryWindowTextLength(f.hwndField);
    WinSendMsg(f.hwndField, EM_SETSEL, MPFROM2SHORT(0, (USHORT)cb), 0);
    FindFrom(pcs, f.lOrigin, FALSE);
}

void FindBarClose(PCONSOLE pcs) {
    if (!FindBarIsOpen(pcs))
        return;
    BOOL fHadFocus = WinQueryFocus(HWND_DESKTOP) == pcs->find.hwndField ||
                     WinQueryFocus(HWND_DESKTOP) == pcs->find.hwndCase;
    ShowBar(pcs, FALSE);
    WinSendMsg(pcs->hwndPane, MLM_SETHIGHLIGHT, 0, 0);
    PaneFlowPlaceNotes(pcs);
    /* The match stays selected, to be copied. */
    if (fHadFocus)
        WinSetFocus(HWND_DESKTOP, pcs->hwndEntry);
}

BOOL FindBarControl(PCONSOLE pcs, MPARAM mp1) {
    FINDBAR& f = pcs->find;
    USHORT usId = SHORT1FROMMP(mp1), usCode = SHORT2FROMMP(mp1);
    if (usId == ID_FIND_FIELD) {
        if (usCode == EN_CHANGE && !f.fFilling && FindBarIsOpen(pcs))
            FindFrom(pcs, f.lOrigin, FALSE);
        return TRUE;
    }
    if (usId == ID_FIND_CASE) {
        if (usCode == BN_CLICKED) {
            WinSetFocus(HWND_DESKTOP, f.hwndField);
            FindFrom(pcs, f.lOrigin, FALSE);
        }
        return TRUE;
    }
    return FALSE;
}

/* Ctrl+F, F3 and Shift+F3, from the entry field, the pane or the bar. */
BOOL FindKey(PCONSOLE pcs, MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    if (pcs->find.hwndBar == NULLHANDLE || (fs & (KC_KEYUP | KC_ALT)))
        return FALSE;
    if ((fs & KC_CHAR) && (fs & KC_CTRL) && !(fs & KC_SHIFT) && (CHARMSG_CHR(mp2) | 0x20) == 'f') {
        FindBarOpen(pcs);
        return TRUE;
    }
    if ((fs & KC_VIRTUALKEY) && CHARMSG_VKEY(mp2) == VK_F3 && !(fs & KC_CTRL)) {
        FindNext(pcs, (fs & KC_SHIFT) != 0);
        return TRUE;
    }
    return FALSE;
}

static MRESULT EXPENTRY FindFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    PCONSOLE pcs = ConsoleOf(hwnd);
    FINDBAR& f = pcs->find;
    if (msg == WM_CHAR) {
        USHORT fs = CHARMSG_FS(mp1);
        USHORT vk = CHARMSG_VKEY(mp2);
        BOOL fEnter = (fs & KC_VIRTUALKEY) && (vk == VK_ENTER || vk == VK_NEWLINE);
        /* Enter is the bar's: its release sends no line. */
        if (fEnter && (fs & KC_KEYUP))
            return MRFROMSHORT(TRUE);
        if (!(fs & KC_KEYUP)) {
            if (fEnter && !(fs & (KC_CTRL | KC_ALT))) {
                FindNext(pcs, (fs & KC_SHIFT) != 0);
                return MRFROMSHORT(TRUE);
            }
            if ((fs & KC_VIRTUALKEY) && vk == VK_ESC) {
                FindBarClose(pcs);
                return MRFROMSHORT(TRUE);
            }
            if ((fs & KC_CHAR) && (fs & KC_ALT) && (CHARMSG_CHR(mp2) | 0x20) == 'c') {
                BOOL fChecked = WinSendMsg(f.hwndCase, BM_QUERYCHECK, 0, 0) != 0;
                WinSendMsg(f.hwndCase, BM_SETCHECK, MPFROMSHORT(!fChecked), 0);
                FindFrom(pcs, f.lOrigin, FALSE);
                return MRFROMSHORT(TRUE);
            }
            if (FindKey(pcs, mp1, mp2))
                return MRFROMSHORT(TRUE);
        }
    }
    return f.pfnFieldNext(hwnd, msg, mp1, mp2);
}

BOOL FindBarCreate(PCONSOLE pcs) {
    FINDBAR& f = pcs->find;
    HWND hwndParent = pcs->hwndFrame;
    /* Notifications come to the entry field, as the candidate list's do. */
    HWND hwndOwner = pcs->hwndEntry;
    f.hwndBar = WinCreateWindow(hwndParent, WC_STATIC, "", SS_TEXT, 0, 0, 10, 10, hwndOwner,
                                HWND_TOP, ID_FIND_BAR, NULL, NULL);
    f.hwndLabel = WinCreateWindow(hwndParent, WC_STATIC, "Find:", SS_TEXT | DT_VCENTER, 0, 0, 10,
                                  10, hwndOwner, HWND_TOP, ID_FIND_LABEL, NULL, NULL);
    f.hwndField = WinCreateWindow(hwndParent, WC_ENTRYFIELD, "", ES_MARGIN | ES_AUTOSCROLL, 0, 0,
                                  10, 10, hwndOwner, HWND_TOP, ID_FIND_FIELD, NULL, NULL);
    f.hwndCase = WinCreateWindow(hwndParent, WC_BUTTON, "Match ~case", BS_AUTOCHECKBOX, 0, 0, 10,
                                 10, hwndOwner, HWND_TOP, ID_FIND_CASE, NULL, NULL);
    f.hwndStatus = WinCreateWindow(hwndParent, WC_STATIC, "", SS_TEXT | DT_VCENTER, 0, 0, 10, 10,
                                   hwndOwner, HWND_TOP, ID_FIND_STATUS, NULL, NULL);
    if (!f.hwndBar || !f.hwndLabel || !f.hwndField || !f.hwndCase || !f.hwndStatus) {
        for (HWND hwnd : {f.hwndBar, f.hwndLabel, f.hwndField, f.hwndCase, f.hwndStatus})
            if (hwnd != NULLHANDLE)
                WinDestroyWindow(hwnd);
        f.hwndBar = NULLHANDLE;
        return FALSE;
    }
    ULONG ulBack = FIND_BAR_COLOR;
    for (HWND hwnd : {f.hwndBar, f.hwndLabel, f.hwndCase, f.hwndStatus})
        WinSetPresParam(hwnd, PP_BACKGROUNDCOLOR, sizeof ulBack, &ulBack);
    WinSendMsg(f.hwndField, EM_SETTEXTLIMIT, MPFROMSHORT(FIND_FIELD_MAX), 0);
    WinSetWindowPtr(f.hwndField, QWL_USER, pcs);
    f.pfnFieldNext = WinSubclassWindow(f.hwndField, FindFieldProc);
    return TRUE;
}
