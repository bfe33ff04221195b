/* Ctrl+S: the pane's text, byte for byte, saved to a file the user picks in
   the file dialog; Ctrl+Shift+S: the commands that ran, as a script. The
   file is replaced whole or not at all: a failure is a box that says why,
   and the old file stays. */
#include "console.h"
#include "sysutil.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

BOOL IsSaveKey(MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    return (fs & KC_CHAR) && (fs & KC_CTRL) && !(fs & (KC_KEYUP | KC_ALT | KC_SHIFT)) &&
           (CHARMSG_CHR(mp2) | 0x20) == 's';
}

/* A new file gets what the user's umask allows; an old one keeps its mode.
   The umask is read, not set and put back: other threads make files too. */
static mode_t ModeFor(const char* pszPath) {
    struct stat st;
    if (stat(pszPath, &st) == 0)
        return st.st_mode & 07777;
    unsigned uMask = 022;
    if (FILE* pf = fopen("/proc/self/status", "re")) {
        char achLine[256];
        while (fgets(achLine, sizeof achLine, pf))
            if (sscanf(achLine, "Umask: %o", &uMask) == 1)
                break;
        fclose(pf);
    }
    return 0666 & ~(mode_t)uMask;
}

/* The file the user picks, links followed; FALSE when none is to be
   written. An existing one is replaced only once the user agrees. */
static BOOL PickFile(PCONSOLE pcs, const char* pszTitle, const char* pszReplaceWith,
                     std::string& strPath) {
    HWND hwndOwner = pcs->hwndFrame;
    FILEDLG fdg;
    memset(&fdg, 0, sizeof fdg);
    fdg.cbSize = sizeof fdg;
    fdg.fl = FDS_SAVEAS_DIALOG;
    fdg.pszTitle = (PSZ)pszTitle;
    fdg.pszOKButton = (PSZ) "~Save";
    if (WinFileDlg(HWND_DESKTOP, hwndOwner, &fdg) == NULLHANDLE || fdg.lReturn != DID_OK)
        return FALSE;
    strPath = fdg.szFullFile;
    /* A link stays a link: the file it names is the one replaced. */
    if (char* pszReal = realpath(fdg.szFullFile, NULL)) {
        strPath = pszReal;
        free(pszReal);
    }
    struct stat st;
    if (stat(strPath.c_str(), &st) == 0) {
        std::string strAsk = strPath + " exists. Replace it with " + pszReplaceWith + "?";
        if (WinMessageBox(HWND_DESKTOP, hwndOwner, strAsk.c_str(), "Quorvex/2", 0,
                          MB_YESNO | MB_QUERY | MB_MOVEABLE) != MBID_YES)
            return FALSE;
    }
    return TRUE;
}

static BOOL SaveText(PCONSOLE pcs, const std::string& strPath, const std::string& strText,
                     const char* pszWhat) {
    if (SysReplaceFile(strPath, strText, ModeFor(strPath.c_str())))
        return TRUE;
    std::string strWhy = std::string(pszWhat) + " could not be saved to " + strPath + ": " +
                         strerror(errno) + ". Nothing was changed there.";
    WinMessageBox(HWND_DESKTOP, pcs->hwndFrame, strWhy.c_str(), "Quorvex/2", 0,
                  MB_OK | MB_ERROR | MB_MOVEABLE);
    return FALSE;
}

void ConsoleSavePane(PCONSOLE pcs) {
    HWND hwndOutput = pcs->hwndPane;
    std::string strPath;
    if (hwndOutput == NULLHANDLE || !PickFile(pcs, "Save the pane", "the pane's text", strPath))
        return;
    LONG cb = (LONG)LONGFROMMR(WinSendMsg(hwndOutput, MLM_QUERYTEXTLENGTH, 0, 0));
    std::string strText((size_t)cb + 1, '\0');
    LONG cbRead = WinQueryWindowText(hwndOutput, cb + 1, &strText[0]);
    strText.resize(cbRead > 0 ? (size_t)cbRead : 0);
    SaveText(pcs, strPath, strText, "The pane");
}

BOOL IsSaveCommandsKey(MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    return (fs & KC_CHAR) && (fs & KC_CTRL) && (fs & KC_SHIFT) && !(fs & (KC_KEYUP | KC_ALT)) &&
           (CHARMSG_CHR(mp2) | 0x20) == 's';
}

std::string CommandScript(const std::vector<std::string>& vstrRan) {
    std::string strScript;
    for (const std::string& strCommand : vstrRan)
        strScript += strCommand + "\n";
    return strScript;
}

/* Ctrl+Shift+S: the commands of this session that ran without an error,
   in the order they ran, one after the other: a script that source runs
   again. The interpreter says which ran; one that does not say leaves
   nothing to save. */
void ConsoleSaveCommands(PCONSOLE pcs) {
    const COLOUR& c = pcs->colour;
    const char* pszNone = NULL;
    if (!c.fHeard)
        pszNone = "This interpreter does not tell which commands ran without an error "
                  "(that needs the console launcher tclsh.exe), so there is no script to save.";
    else if (c.vstrRan.empty())
        pszNone = "No command has run without an error yet: there is no script to save.";
    if (pszNone != NULL) {
        WinMessageBox(HWND_DESKTOP, pcs->hwndFrame, pszNone, "Quorvex/2", 0,
                      MB_OK | MB_INFORMATION | MB_MOVEABLE);
        return;
    }
    std::string strPath;
    if (!PickFile(pcs, "Save the commands that ran", "the commands that ran", strPath) ||
        !SaveText(pcs, strPath, CommandScript(c.vstrRan), "The commands"))
        return;
    if (c.fRanCut)
        WinMessageBox(HWND_DESKTOP, pcs->hwndFrame,
                      "The script holds the first 64 MiB of commands that ran; those after "
                      "them were too many to keep and are not in it.",
                      "Quorvex/2", 0, MB_OK | MB_WARNING | MB_MOVEABLE);
}
