/* The pane's text size, from 6 to 72 points, kept across runs in the
   settings file ($XDG_CONFIG_HOME/quorvex/settings, one "name value" a
   line). A file that cannot be read as such is ignored, never a failure. */
#include "console.h"
#include "sysutil.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

/* Far more than a settings file of ours ever holds. */
#define SETTINGS_FILE_MAX 65536
#define FONT_SIZE_KEY "font-size"

BOOL SettingsFilePath(std::string& strPath) {
    return SysXdgFilePath(XDG_CONFIG, "quorvex/settings", strPath);
}

BOOL SettingsReadFile(const char* pszPath, std::string& strAll) {
    int fd = open(pszPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return FALSE;
    struct stat st;
    BOOL fOk = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= SETTINGS_FILE_MAX;
    char ach[4096];
    while (fOk) {
        ssize_t cb = read(fd, ach, sizeof ach);
        if (cb < 0 && errno == EINTR)
            continue;
        if (cb <= 0) {
            fOk = cb == 0;
            break;
        }
        strAll.append(ach, (size_t)cb);
        fOk = strAll.size() <= SETTINGS_FILE_MAX;
    }
    close(fd);
    return fOk;
}

LONG SettingsReadFontSize(const char* pszPath) {
    std::string strAll;
    if (!SettingsReadFile(pszPath, strAll) || strAll.find('\0') != std::string::npos)
        return ZOOM_DEFAULT;
    LONG lFound = ZOOM_DEFAULT;
    size_t iStart = 0;
    while (iStart < strAll.size()) {
        size_t iEnd = strAll.find('\n', iStart);
        if (iEnd == std::string::npos)
            iEnd = strAll.size();
        std::string strLine = strAll.substr(iStart, iEnd - iStart);
        iStart = iEnd + 1;
        const std::string strKey = FONT_SIZE_KEY " ";
        if (strLine.compare(0, strKey.size(), strKey) != 0)
            continue;
        std::string strValue = strLine.substr(strKey.size());
        if (strValue.empty() || strValue.size() > 3 ||
            strValue.find_first_not_of("0123456789") != std::string::npos)
            return ZOOM_DEFAULT;
        LONG l = atol(strValue.c_str());
        if (l < ZOOM_MIN || l > ZOOM_MAX)
            return ZOOM_DEFAULT;
        lFound = l;
    }
    return lFound;
}

/* The other lines of a file that reads as settings stay as they were. */
BOOL SettingsWriteFontSize(const char* pszPath, LONG lSize) {
    std::string strPath = pszPath;
    if (!SysMakeFolders(strPath))
        return FALSE;
    std::string strAll, strKept;
    if (SettingsReadFile(pszPath, strAll) && strAll.find('\0') == std::string::npos) {
        size_t iStart = 0;
        while (iStart < strAll.size()) {
            size_t iEnd = strAll.find('\n', iStart);
            if (iEnd == std::string::npos)
                iEnd = strAll.size();
            std::string strLine = strAll.substr(iStart, iEnd - iStart);
            iStart = iEnd + 1;
            if (strLine.compare(0, sizeof FONT_SIZE_KEY, FONT_SIZE_KEY " ") != 0 &&
                strLine != FONT_SIZE_KEY)
                strKept += strLine + "\n";
        }
    }
    return SysReplaceFile(strPath, strKept + FONT_SIZE_KEY " " + std::to_string(lSize) + "\n",
                          0600);
}

static void ApplyFontSize(PCONSOLE pcs) {
    char achFont[32];
    snprintf(achFont, sizeof achFont, "%ld.System VIO", (long)pcs->zoom.lPoints);
    for (HWND hwnd : {pcs->hwndPane, pcs->hwndEntry, pcs->block.hwnd})
        if (hwnd != NULLHANDLE)
            WinSetPresParam(hwnd, PP_FONTNAMESIZE, (ULONG)strlen(achFont) + 1, achFont);
}

void ZoomInstall(PCONSOLE pcs) {
    ZOOM& z = pcs->zoom;
    z.lPoints = ZOOM_DEFAULT;
    if (SettingsFilePath(z.strSettingsPath))
        z.lPoints = SettingsReadFontSize(z.strSettingsPath.c_str());
    ApplyFontSize(pcs);
}

static void ZoomTo(PCONSOLE pcs, LONG lNew) {
    ZOOM& z = pcs->zoom;
    lNew = lNew < ZOOM_MIN ? ZOOM_MIN : lNew > ZOOM_MAX ? ZOOM_MAX : lNew;
    if (lNew == z.lPoints)
        return;
    z.lPoints = lNew;
    ApplyFontSize(pcs);
    if (!z.strSettingsPath.empty())
        SettingsWriteFontSize(z.strSettingsPath.c_str(), z.lPoints);
}

void ZoomBy(PCONSOLE pcs, LONG lSteps) {
    if (pcs->hwndPane != NULLHANDLE)
        ZoomTo(pcs, pcs->zoom.lPoints + lSteps);
}

BOOL ZoomKey(PCONSOLE pcs, MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    if (pcs->hwndPane == NULLHANDLE || !(fs & KC_CHAR) || !(fs & KC_CTRL) ||
        (fs & (KC_KEYUP | KC_ALT)))
        return FALSE;
    switch (CHARMSG_CHR(mp2)) {
    case '+':
    case '=':
        ZoomBy(pcs, 1);
        return TRUE;
    case '-':
        ZoomBy(pcs, -1);
        return TRUE;
    case '0':
        ZoomTo(pcs, ZOOM_DEFAULT);
        return TRUE;
    default:
        return FALSE;
    }
}

/* Ctrl with the wheel, over any part of the window: a notch a point. */
BOOL ZoomWheel(PCONSOLE pcs, MPARAM mp1, MPARAM mp2) {
    if (!(SHORT2FROMMP(mp1) & KC_CTRL))
        return FALSE;
    USHORT usCmd = SHORT2FROMMP(mp2);
    if (usCmd == SB_LINEUP || usCmd == SB_LINEDOWN)
        ZoomBy(pcs, usCmd == SB_LINEUP ? 1 : -1);
    return TRUE;
}
