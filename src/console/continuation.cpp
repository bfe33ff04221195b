/* A command over several lines. The window keeps its lines together, as
   one entry of the history, deciding by Tcl's rules where a command ends;
   while the interpreter waits for the rest of one, a note over the pane's
   foot shows the lines so far (the launcher says what it holds; with
   another interpreter the window goes by its own count); Ctrl+C then asks
   the launcher to drop them, so that nothing of them runs. */
#include "console.h"

#include <algorithm>

#define ID_CONTINUATION 0x7C20
/* The note shows the last lines of the command. */
#define STRIP_LINES_SHOWN 3
#define STRIP_LINE_HEIGHT 16
#define STRIP_MARGIN 4

std::vector<std::string> BlockLines(const std::string& strText) {
    std::vector<std::string> vstrLines;
    std::string strRest;
    SplitPastedText(strText, vstrLines, strRest);
    vstrLines.push_back(strRest);
    return vstrLines;
}

/* Once for all the entries a paste or a line adds. */
static void SaveHistory(PCONSOLE pcs) {
    if (pcs->fHistoryWritable && !pcs->hist.vstrUnsaved.empty() &&
        HistoryFileSave(pcs->strHistoryPath.c_str(), pcs->hist.vstrUnsaved))
        pcs->hist.vstrUnsaved.clear();
}

/* Whether the block, unfinished before its last line, may be whole now:
   only a line that closes something, or one after a backslash-newline,
   can end it. Spares a long block a scan for every line. */
static BOOL MayEndBlock(const std::string& strBlock, const std::string& strLine, BOOL fOpen) {
    if (!fOpen)
        return TRUE;
    size_t cbBefore = strBlock.size() - strLine.size() - 1;
    BOOL fContinued = cbBefore >= 2 && strBlock[cbBefore - 2] == '\\';
    return fContinued || strLine.find_first_of("}\"])") != std::string::npos;
}

/* The unfinished command as the window knows it: the launcher's word for
   it when it gives one. */
static std::string UnfinishedText(PCONSOLE pcs) {
    const CONTINUATION& c = pcs->cont;
    if (c.fLauncherTells)
        return c.strPending;
    return c.strBlock.empty() ? std::string() : c.strBlock.substr(0, c.strBlock.size() - 1);
}

/* By what the window sent: a line that ended the command may not have
   reached the launcher yet, and then Ctrl+C interrupts the command it
   began. */
BOOL ConsoleIsUnfinished(PCONSOLE pcs) {
    return !pcs->cont.strBlock.empty();
}

static LONG StripHeight(size_t cLines) {
    return (LONG)cLines * STRIP_LINE_HEIGHT + 2 * STRIP_MARGIN;
}

/* The note's lines: what the editor's keys do while it is open, then the
   unfinished command (or that one was dropped). */
static std::string StripText(PCONSOLE pcs, size_t& cLines) {
    std::vector<std::string> vstrShown;
    if (BlockEditorIsOpen(pcs))
        vstrShown.push_back(" Enter sends the block, Shift+Enter adds a line, Escape drops it.");
    std::string strText = UnfinishedText(pcs);
    if (!strText.empty()) {
        std::vector<std::string> vstrLines = BlockLines(strText);
        vstrShown.push_back(" Unfinished command, " + std::to_string(vstrLines.size()) +
                            (vstrLines.size() == 1 ? " line" : " lines") +
                            " so far (Enter more lines, or Ctrl+C to drop them):");
        size_t iFirst =
            vstrLines.size() > STRIP_LINES_SHOWN ? vstrLines.size() - STRIP_LINES_SHOWN : 0;
        if (iFirst > 0)
            vstrShown.push_back("      ...");
        for (size_t i = iFirst; i < vstrLines.size(); i++)
            vstrShown.push_back("      " + vstrLines[i]);
    } else if (!pcs->cont.strDropped.empty()) {
        vstrShown.push_back(" " + pcs->cont.strDropped);
    }
    std::string strShown;
    for (const std::string& str : vstrShown)
        strShown += (strShown.empty() ? "" : "\n") + str;
    cLines = vstrShown.size();
    return strShown;
}

/* Over the pane's foot, above the find bar, inside the pane's border; just
   above the block editor while that is open. */
void ContinuationPlace(PCONSOLE pcs) {
    HWND hwnd = pcs->cont.hwndStrip;
    SWP swp, swpEditor;
    if (hwnd == NULLHANDLE || !WinQueryWindowPos(pcs->hwndPane, &swp))
        return;
    size_t cLines;
    StripText(pcs, cLines);
    LONG cx = swp.cx - 2 - WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
    LONG y = swp.y + 1 + FindBarHeight(pcs);
    if (BlockEditorIsOpen(pcs) && WinQueryWindowPos(pcs->block.hwnd, &swpEditor))
        y = swpEditor.y + swpEditor.cy;
    WinSetWindowPos(hwnd, HWND_TOP, swp.x + 1, y, cx > 0 ? cx : 0, StripHeight(cLines),
                    SWP_MOVE | SWP_SIZE | SWP_ZORDER);
}

void ContinuationRefresh(PCONSOLE pcs) {
    HWND hwnd = pcs->cont.hwndStrip;
    if (hwnd == NULLHANDLE)
        return;
    size_t cLines;
    std::string strText = StripText(pcs, cLines);
    if (cLines == 0) {
        WinShowWindow(hwnd, FALSE);
        WinSetWindowText(hwnd, "");
        return;
    }
    WinSetWindowText(hwnd, strText.c_str());
    ContinuationPlace(pcs);
    WinShowWindow(hwnd, TRUE);
}

void ContinuationLinesSent(PCONSOLE pcs, const std::vector<std::string>& vstrLines) {
    CONTINUATION& c = pcs->cont;
    c.strDropped.clear();
    for (const std::string& strLine : vstrLines) {
        BOOL fOpen = !c.strBlock.empty();
        c.strBlock += strLine + "\n";
        if (MayEndBlock(c.strBlock, strLine, fOpen) && IsCompleteCommand(c.strBlock)) {
            HistoryAdd(&pcs->hist, c.strBlock.substr(0, c.strBlock.size() - 1));
            c.strBlock.clear();
        }
    }
    SaveHistory(pcs);
    ContinuationRefresh(pcs);
}

BOOL ContinuationMessage(PCONSOLE pcs, const std::string& strWord, const std::string& strText) {
    CONTINUATION& c = pcs->cont;
    if (strWord == "pending") {
        std::string strPending;
        if (!LinkHexDecode(strText, strPending))
            return TRUE;
        c.fLauncherTells = TRUE;
        c.strPending = strPending;
    } else if (strWord == "abandoned") {
        /* Kept in the history, to be recalled and mended. */
        if (!c.strBlock.empty()) {
            HistoryAdd(&pcs->hist, c.strBlock.substr(0, c.strBlock.size() - 1));
            SaveHistory(pcs);
        }
        c.strBlock.clear();
        c.strPending.clear();
        c.strDropped = "The unfinished command was dropped (" + strText +
                       (strText == "1" ? " line" : " lines") + "); nothing of it ran.";
    } else {
        return FALSE;
    }
    ContinuationRefresh(pcs);
    return TRUE;
}

/* With the count of its lines sent: the launcher drops those that are
   still on their way too. */
BOOL ConsoleAbandon(PCONSOLE pcs) {
    const std::string& strBlock = pcs->cont.strBlock;
    size_t cLines = (size_t)std::count(strBlock.begin(), strBlock.end(), '\n');
    return SendLinkRequest("abandon " + std::to_string(cLines)) == NO_ERROR;
}

/* The light or the dark note, as the pane is. */
void ContinuationWearColours(PCONSOLE pcs) {
    HWND hwnd = pcs->cont.hwndStrip;
    if (hwnd == NULLHANDLE)
        return;
    const PALETTE* ppal = pcs->colour.ppal ? pcs->colour.ppal : &paletteLight;
    ULONG clrBack = ppal->clrNoteBackground, clrText = ppal->clrNoteText;
    WinSetPresParam(hwnd, PP_BACKGROUNDCOLOR, sizeof clrBack, &clrBack);
    WinSetPresParam(hwnd, PP_FOREGROUNDCOLOR, sizeof clrText, &clrText);
}

BOOL ContinuationCreate(PCONSOLE pcs) {
    if (pcs->hwndPane == NULLHANDLE)
        return FALSE;
    HWND hwnd =
        WinCreateWindow(pcs->hwndFrame, WC_STATIC, "", SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK, 0,
                        0, 10, 10, pcs->hwndFrame, HWND_TOP, ID_CONTINUATION, NULL, NULL);
    if (hwnd == NULLHANDLE)
        return FALSE;
    pcs->cont.hwndStrip = hwnd;
    ContinuationWearColours(pcs);
    return TRUE;
}
