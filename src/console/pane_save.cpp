/* Ctrl+S: the pane's text, byte for byte, saved to a file the user picks in
   the file dialog. The file is replaced whole or not at all: a failure is a
   box that says why, and the old file stays. */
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

void ConsoleSavePane(PCONSOLE pcs) {
    HWND hwndOwner = pcs->hwndFrame;
    HWND hwndOutput = pcs->hwndPane;
    if (hwndOutput == NULLHANDLE)
        return;
    FILEDLG fdg;
    memset(&fdg, 0, sizeof fdg);
    fdg.cbSize = sizeof fdg;
    fdg.fl = FDS_SAVEAS_DIALOG;
    fdg.pszTitle = (PSZ) "Save the pane";
    fdg.pszOKButton = (PSZ) "~Save";
    if (WinFileDlg(HWND_DESKTOP, hwndOwner, &fdg) == NULLHANDLE || fdg.lReturn != DID_OK)
        return;
    std::string strPath = fdg.szFullFile;
    /* A link stays a link: the file it names is the one replaced. */
    if (char* pszReal = realpath(fdg.szFullFile, NULL)) {
        strPath = pszReal;
        free(pszReal);
    }
    struct stat st;
    if (stat(strPath.c_str(), &st) == 0) {
        std::string strAsk = strPath + " exists. Replace it with the pane's text?";
        if (WinMessageBox(HWND_DESKTOP, hwndOwner, strAsk.c_str(), "Quorvex/2", 0,
                          MB_YESNO | MB_QUERY | MB_MOVEABLE) != MBID_YES)
            return;
    }
    LONG cb = (LONG)LONGFROMMR(WinSendMsg(hwndOutput, MLM_QUERYTEXTLENGTH, 0, 0));
    std::string strText((size_t)cb + 1, '\0');
    LONG cbRead = WinQueryWindowText(hwndOutput, cb + 1, &strText[0]);
    strText.resize(cbRead > 0 ? (size_t)cbRead : 0);
    if (SysReplaceFile(strPath, strText, ModeFor(strPath.c_str())))
        return;
    std::string strWhy = "The pane could not be saved to " + strPath + ": " + strerror(errno) +
                         ". Nothing was changed there.";
    WinMessageBox(HWND_DESKTOP, hwndOwner, strWhy.c_str(), "Quorvex/2", 0,
                  MB_OK | MB_ERROR | MB_MOVEABLE);
}
