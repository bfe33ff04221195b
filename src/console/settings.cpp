/* The settings file ($XDG_CONFIG_HOME/quorvex/settings): one "name value" a
   line, for the console's additions to keep across runs. A file that cannot
   be read as such holds no settings, never a failure; writing a setting
   keeps the file's other lines as they were. */
#include "console.h"
#include "sysutil.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

/* Far more than a settings file of ours ever holds. */
#define SETTINGS_FILE_MAX 65536

BOOL SettingsFilePath(std::string& strPath) {
    return SysXdgFilePath(XDG_CONFIG, "quorvex/settings", strPath);
}

/* The whole file, if it reads as one (small, a regular file). */
static BOOL ReadWhole(const char* pszPath, std::string& strAll) {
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

/* Its lines, the last one with or without its line end; FALSE for a file
   that is missing or broken (a NUL byte is never in a settings file). */
static BOOL ReadLines(const char* pszPath, std::vector<std::string>& vstrLines) {
    std::string strAll;
    if (!ReadWhole(pszPath, strAll) || strAll.find('\0') != std::string::npos)
        return FALSE;
    size_t iStart = 0;
    while (iStart < strAll.size()) {
        size_t iEnd = strAll.find('\n', iStart);
        if (iEnd == std::string::npos)
            iEnd = strAll.size();
        vstrLines.push_back(strAll.substr(iStart, iEnd - iStart));
        iStart = iEnd + 1;
    }
    return TRUE;
}

BOOL SettingsReadValues(const char* pszPath, const char* pszName,
                        std::vector<std::string>& vstrValues) {
    std::vector<std::string> vstrLines;
    if (!ReadLines(pszPath, vstrLines))
        return FALSE;
    const std::string strPrefix = std::string(pszName) + " ";
    for (const std::string& strLine : vstrLines)
        if (strLine.starts_with(strPrefix))
            vstrValues.push_back(strLine.substr(strPrefix.size()));
    return TRUE;
}

BOOL SettingsWriteValue(const char* pszPath, const char* pszName, const std::string& strValue) {
    std::string strPath = pszPath;
    if (!SysMakeFolders(strPath))
        return FALSE;
    const std::string strName = pszName;
    std::vector<std::string> vstrLines;
    std::string strKept;
    if (ReadLines(pszPath, vstrLines))
        for (const std::string& strLine : vstrLines)
            if (!strLine.starts_with(strName + " ") && strLine != strName)
                strKept += strLine + "\n";
    return SysReplaceFile(strPath, strKept + strName + " " + strValue + "\n", 0600);
}
