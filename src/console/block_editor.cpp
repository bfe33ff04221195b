/* The block editor: a command of several lines is edited whole, in an
   editor that opens just above the entry field (as the candidate list
   does), and sent as pasting its lines would send them. The entry field
   stays as it was beneath it, and is what Escape comes back to. */
#include "console.h"

#define ID_BLOCK_EDITOR 0x7C21
#define BLOCK_ROWS_MIN 3
#define BLOCK_ROWS_MAX 14

BOOL BlockEditorIsOpen(PCONSOLE pcs) {
    return pcs->block.hwnd != NULLHANDLE && WinIsWindowVisible(pcs->block.hwnd);
}

std::string BlockEditorText(PCONSOLE pcs) {
    return ConsoleFieldText(pcs->block.hwnd);
}

static LONG LineCount(HWND hwnd) {
    return (LONG)LONGFROMMR(WinSendMsg(hwnd, MLM_QUERYLINECOUNT, 0, 0));
}

/* The caret's line. */
static LONG CaretLine(HWND hwnd) {
    LONG lCaret = (LONG)LONGFROMMR(WinSendMsg(hwnd, MLM_QUERYSEL, MPFROMSHORT(MLFQS_CURSORSEL), 0));
    return (LONG)LONGFROMMR(WinSendMsg(hwnd, MLM_LINEFROMCHAR, MPFROMLONG((ULONG)lCaret), 0));
}

/* Over the foot of the pane, as wide as the entry field and as tall as the
   block needs, up to a limit past which it scrolls. */
void BlockEditorPlace(PCONSOLE pcs) {
    HWND hwnd = pcs->block.hwnd;
    SWP swpEntry, swpPane;
    if (hwnd == NULLHANDLE || !WinQueryWindowPos(pcs->hwndEntry, &swpEntry))
        return;
    LONG yTop = swpEntry.y + swpEntry.cy + 240;
    if (pcs->hwndPane != NULLHANDLE && WinQueryWindowPos(pcs->hwndPane, &swpPane))
        yTop = swpPane.y + swpPane.cy;
    LONG cRows = LineCount(hwnd) + 1;
    cRows = cRows < BLOCK_ROWS_MIN   ? BLOCK_ROWS_MIN
            : cRows > BLOCK_ROWS_MAX ? BLOCK_ROWS_MAX
                                     : cRows;
    LONG cyRow = pcs->zoom.lPoints * 4 / 3 + 4;
    LONG cy = cRows * cyRow + 8 + WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL);
    LONG yBottom = swpEntry.y + swpEntry.cy + 2;
    if (yBottom + cy > yTop)
        cy = yTop - yBottom > cyRow + 8 ? yTop - yBottom : cyRow + 8;
    WinSetWindowPos(hwnd, HWND_TOP, swpEntry.x, yBottom, swpEntry.cx, cy,
                    SWP_MOVE | SWP_SIZE | SWP_ZORDER);
}

void BlockEditorOpen(PCONSOLE pcs, const std::string& strText) {
    HWND hwnd = pcs->block.hwnd;
    if (hwnd == NULLHANDLE)
        return;
    CandidateListClose(pcs);
    WinSetWindowText(hwnd, strText.c_str());
    LONG lEnd = (LONG)LONGFROMMR(WinSendMsg(hwnd, MLM_QUERYTEXTLENGTH, 0, 0));
    WinSendMsg(hwnd, MLM_SETSEL, MPFROMLONG((ULONG)lEnd), MPFROMLONG((ULONG)lEnd));
    BlockEditorPlace(pcs);
    WinShowWindow(hwnd, TRUE);
    WinSetFocus(HWND_DESKTOP, hwnd);
    ContinuationRefresh(pcs);
}

void BlockEditorClose(PCONSOLE pcs) {
    if (!BlockEditorIsOpen(pcs))
        return;
    WinShowWindow(pcs->block.hwnd, FALSE);
    WinSetFocus(HWND_DESKTOP, pcs->hwndEntry);
    ContinuationRefresh(pcs);
}

/* Enter: every line goes, in order, as a paste of them would send it; a
   last empty line (what Shift+Enter left) does not. */
static void SendBlock(PCONSOLE pcs) {
    std::vector<std::string> vstrLines = BlockLines(BlockEditorText(pcs));
    while (vstrLines.size() > 1 && vstrLines.back().empty())
        vstrLines.pop_back();
    pcs->block.fSwallowEnterUp = TRUE;
    BlockEditorClose(pcs);
    WinSetWindowText(pcs->hwndEntry, "");
    ConsoleSubmitLines(pcs, vstrLines, FALSE);
}

BOOL BlockEditorSwallowsKey(PCONSOLE pcs, MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    USHORT vk = CHARMSG_VKEY(mp2);
    if (!pcs->block.fSwallowEnterUp)
        return FALSE;
    BOOL fEnterUp = (fs & KC_KEYUP) && (fs & KC_VIRTUALKEY) && (vk == VK_ENTER || vk == VK_NEWLINE);
    if (!(fs & KC_KEYUP) || fEnterUp)
        pcs->block.fSwallowEnterUp = FALSE;
    return fEnterUp;
}

static MRESULT EXPENTRY BlockEditorProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    PCONSOLE pcs = ConsoleOf(hwnd);
    PFNWP pfnNext = pcs->block.pfnNext;
    if (msg != WM_CHAR)
        return pfnNext(hwnd, msg, mp1, mp2);
    USHORT fs = CHARMSG_FS(mp1);
    USHORT vk = CHARMSG_VKEY(mp2);
    if (fs & KC_KEYUP)
        return pfnNext(hwnd, msg, mp1, mp2);
    if (ConsoleIsInterruptKey(hwnd, mp1, mp2)) {
        ConsoleInterrupt(pcs);
        return MRFROMSHORT(TRUE);
    }
    if (ZoomKey(pcs, mp1, mp2))
        return MRFROMSHORT(TRUE);
    if (!(fs & KC_VIRTUALKEY) || (fs & (KC_CTRL | KC_ALT)))
        return pfnNext(hwnd, msg, mp1, mp2);
    BOOL fShift = (fs & KC_SHIFT) != 0;
    switch (vk) {
    case VK_ENTER:
    case VK_NEWLINE:
        if (!fShift) {
            SendBlock(pcs);
            return MRFROMSHORT(TRUE);
        }
        /* A new line, as a plain Enter gives it in an editor. */
        mp1 = MPFROMSH2CH((USHORT)(fs & ~KC_SHIFT), CHARMSG_REPEAT(mp1), CHARMSG_SCANCODE(mp1));
        break;
    case VK_ESC:
        if (fShift)
            break;
        BlockEditorClose(pcs);
        return MRFROMSHORT(TRUE);
    case VK_UP:
    case VK_DOWN:
        if (fShift)
            break;
        /* Past its first or last line: on through the history. */
        if (vk == VK_UP ? CaretLine(hwnd) == 0 : CaretLine(hwnd) >= LineCount(hwnd) - 1) {
            ConsoleHistoryStep(pcs, BlockEditorText(pcs), vk == VK_UP);
            return MRFROMSHORT(TRUE);
        }
        break;
    default:
        break;
    }
    MRESULT mr = pfnNext(hwnd, msg, mp1, mp2);
    /* As tall as its lines need. */
    if (vk == VK_ENTER || vk == VK_NEWLINE || vk == VK_BACKSPACE || vk == VK_DELETE) {
        BlockEditorPlace(pcs);
        ContinuationPlace(pcs);
    }
    return mr;
}

BOOL BlockEditorCreate(PCONSOLE pcs) {
    HWND hwnd = WinCreateWindow(pcs->hwndFrame, WC_MLE, "",
                                WS_PARENTCLIP | MLS_BORDER | MLS_VSCROLL | MLS_HSCROLL, 0, 0, 10,
                                10, pcs->hwndFrame, HWND_TOP, ID_BLOCK_EDITOR, NULL, NULL);
    if (hwnd == NULLHANDLE)
        return FALSE;
    WinSetWindowPtr(hwnd, QWL_USER, pcs);
    pcs->block.pfnNext = WinSubclassWindow(hwnd, BlockEditorProc);
    pcs->block.hwnd = hwnd;
    return TRUE;
}
