/* The console's hold on the shell window: a subclass of the entry field
   for Up, Down, Tab, paste and interrupt, one of the pane for interrupt (and
   the pane's flow beneath it), one of the frame to see what Enter submits,
   and the list of candidates. */
#include "console.h"

#include <cstring>

static PFNWP pfnEntryProc;
static PFNWP pfnPaneProc;
static PFNWP pfnFrameNext;
static HISTORY hist;
static std::string strHistoryPath;
static BOOL fHistoryWritable;

void ConsoleRecordLines(const std::vector<std::string>& vstrLines) {
    for (const std::string& strLine : vstrLines)
        HistoryAdd(&hist, strLine);
    if (fHistoryWritable && !hist.vstrUnsaved.empty() &&
        HistoryFileSave(strHistoryPath.c_str(), hist.vstrUnsaved))
        hist.vstrUnsaved.clear();
}

std::string ConsoleFieldText(HWND hwnd) {
    LONG cb = WinQueryWindowTextLength(hwnd);
    std::string str((size_t)cb + 1, '\0');
    WinQueryWindowText(hwnd, cb + 1, &str[0]);
    str.resize(strlen(str.c_str()));
    return str;
}

static BOOL IsPasteKey(USHORT fs, MPARAM mp2) {
    if (fs & (KC_KEYUP | KC_ALT))
        return FALSE;
    if ((fs & KC_CHAR) && (fs & KC_CTRL) && (CHARMSG_CHR(mp2) | 0x20) == 'v')
        return TRUE;
    return (fs & KC_VIRTUALKEY) && CHARMSG_VKEY(mp2) == VK_INSERT && (fs & KC_SHIFT) &&
           !(fs & KC_CTRL);
}

static MRESULT EXPENTRY EntryConsoleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == EM_PASTE && ConsolePasteLines(hwnd))
        return MRFROMSHORT(TRUE);
    if (msg == WM_TIMER && ConsoleCompletionTimer(hwnd, SHORT1FROMMP(mp1)))
        return 0;
    if (msg == WM_CONTROL && CandidateListControl(mp1))
        return 0;
    if (msg == WM_CHAR && CandidateListSwallowsKey(mp1, mp2))
        return MRFROMSHORT(TRUE);
    /* The wheel over any part of the window scrolls the pane. */
    if (msg == WM_VSCROLL && hwndOutput != NULLHANDLE)
        return WinSendMsg(hwndOutput, msg, mp1, mp2);
    if (msg == WM_CHAR) {
        USHORT fs = CHARMSG_FS(mp1);
        USHORT vk = CHARMSG_VKEY(mp2);
        if (PaneFlowEntryKey(mp1, mp2))
            return MRFROMSHORT(TRUE);
        if (ConsoleIsInterruptKey(hwnd, mp1, mp2)) {
            ConsoleInterrupt();
            return MRFROMSHORT(TRUE);
        }
        if (ConsoleIsCompleteKey(mp1, mp2)) {
            ConsoleComplete(hwnd);
            return MRFROMSHORT(TRUE);
        }
        if (IsPasteKey(fs, mp2) && ConsolePasteLines(hwnd))
            return MRFROMSHORT(TRUE);
        if ((fs & KC_VIRTUALKEY) && !(fs & (KC_KEYUP | KC_SHIFT | KC_CTRL | KC_ALT)) &&
            (vk == VK_UP || vk == VK_DOWN)) {
            std::string strOut;
            if (HistoryWalk(&hist, ConsoleFieldText(hwnd), vk == VK_UP, RECALL_MAX, strOut))
                WinSetWindowText(hwnd, strOut.c_str());
            return MRFROMSHORT(TRUE);
        }
    }
    return pfnEntryProc(hwnd, msg, mp1, mp2);
}

static MRESULT EXPENTRY PaneConsoleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CHAR && ConsoleIsInterruptKey(hwnd, mp1, mp2)) {
        ConsoleInterrupt();
        return MRFROMSHORT(TRUE);
    }
    return pfnPaneProc(hwnd, msg, mp1, mp2);
}

/* Enter's release submits the field (with the entry field or the pane
   focused); the line it submits goes into the history. */
static MRESULT EXPENTRY FrameConsoleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    /* The list of candidates is placed for the field as it was. */
    if (msg == WM_SIZE)
        CandidateListClose();
    if (msg == WM_VSCROLL && hwndOutput != NULLHANDLE)
        return WinSendMsg(hwndOutput, msg, mp1, mp2);
    if (msg != WM_CHAR)
        return pfnFrameNext(hwnd, msg, mp1, mp2);
    HWND hwndFocus = WinQueryFocus(HWND_DESKTOP);
    USHORT fs = SHORT1FROMMP(mp1);
    USHORT vk = SHORT2FROMMP(mp2);
    if (!((hwndFocus == hwndEntry || hwndFocus == hwndOutput) && (fs & KC_VIRTUALKEY) &&
          (fs & KC_KEYUP) && (vk == VK_ENTER || vk == VK_NEWLINE)))
        return pfnFrameNext(hwnd, msg, mp1, mp2);
    std::string strLine = ConsoleFieldText(hwndEntry);
    MRESULT mr = pfnFrameNext(hwnd, msg, mp1, mp2);
    ConsoleRecordLines({strLine});
    return mr;
}

BOOL ConsoleInstall(HWND hwndFrameWnd, HWND hwndEntryField) {
    if (hwndFrameWnd == NULLHANDLE || hwndEntryField == NULLHANDLE)
        return FALSE;
    if (HistoryFilePath(strHistoryPath)) {
        std::vector<std::string> vstrRead;
        HISTFILE hf = HistoryFileLoad(strHistoryPath.c_str(), vstrRead);
        hist.vstrLines.assign(vstrRead.begin(), vstrRead.end());
        fHistoryWritable = hf != HF_UNUSABLE;
    }
    /* Before the interpreter starts, which looks for it once. */
    DosCreateInterruptLink();
    pfnEntryProc = WinSubclassWindow(hwndEntryField, EntryConsoleProc);
    if (hwndOutput != NULLHANDLE) {
        PaneFlowInstall(hwndOutput);
        ZoomInstall(hwndOutput);
        pfnPaneProc = WinSubclassWindow(hwndOutput, PaneConsoleProc);
    }
    pfnFrameNext = WinSubclassWindow(hwndFrameWnd, FrameConsoleProc);
    CandidateListCreate(hwndFrameWnd, hwndEntryField);
    return TRUE;
}
