/* The history file: one line an entry, oldest first, replaced whole by
   rename so that no reader ever sees it half written. */
#include "console.h"
#include "sysutil.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

/* What is read of the file: its newest part, so that a file grown too
   large by hand or by another program still gives its newest lines and is
   rewritten smaller. */
#define HISTORY_FILE_MAX (16L * 1024 * 1024)
/* HISTORY_MAX of the longest entries still fit in what is read, so the
   writer never writes what the reader leaves out. */
static_assert((HISTORY_ENTRY_MAX + 1L) * HISTORY_MAX <= HISTORY_FILE_MAX, "history file overflow");

BOOL HistoryFilePath(std::string& strPath) {
    return SysXdgFilePath(XDG_STATE, "quorvex/history", strPath);
}

/* An entry the file can hold: UTF-8 text without line ends or NULs. */
static BOOL IsReadable(const std::string& str) {
    return !str.empty() && str.find_first_of(std::string_view("\0\n\r", 3)) == std::string::npos &&
           SysIsUtf8(str);
}

/* An entry the file keeps: readable, and short enough. */
static BOOL IsStorable(const std::string& str) {
    return str.size() <= HISTORY_ENTRY_MAX && IsReadable(str);
}

static HISTFILE ReadOpenFile(int fd, std::vector<std::string>& vstrLines) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return HF_UNUSABLE;
    off_t offStart = st.st_size > HISTORY_FILE_MAX ? st.st_size - HISTORY_FILE_MAX : 0;
    std::string strAll;
    char ach[65536];
    while ((long)strAll.size() < HISTORY_FILE_MAX) {
        size_t cbWant = std::min(sizeof ach, (size_t)HISTORY_FILE_MAX - strAll.size());
        ssize_t cb = pread(fd, ach, cbWant, offStart + (off_t)strAll.size());
        if (cb < 0 && errno == EINTR)
            continue;
        if (cb < 0)
            return HF_UNUSABLE;
        if (cb == 0)
            break;
        strAll.append(ach, (size_t)cb);
    }
    if (offStart > 0) {
        /* The first line read may be the tail of an older one. */
        size_t iEnd = strAll.find('\n');
        if (iEnd == std::string::npos)
            return HF_UNUSABLE; /* no history has a line this long */
        strAll.erase(0, iEnd + 1);
    }
    HISTFILE hf = HF_READ;
    size_t iStart = 0;
    while (iStart < strAll.size()) {
        size_t iEnd = strAll.find('\n', iStart);
        if (iEnd == std::string::npos)
            iEnd = strAll.size();
        std::string strLine = strAll.substr(iStart, iEnd - iStart);
        if (IsReadable(strLine))
            vstrLines.push_back(strLine);
        else if (!strLine.empty())
            hf = HF_UNUSABLE; /* keep what is readable, never write over the rest */
        iStart = iEnd + 1;
    }
    if (vstrLines.size() > HISTORY_MAX)
        vstrLines.erase(vstrLines.begin(), vstrLines.end() - HISTORY_MAX);
    return hf;
}

HISTFILE HistoryFileLoad(const char* pszPath, std::vector<std::string>& vstrLines) {
    int fd = open(pszPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? HF_MISSING : HF_UNUSABLE;
    HISTFILE hf = ReadOpenFile(fd, vstrLines);
    close(fd);
    return hf;
}

static BOOL ReplaceFile(const std::string& strPath, const std::vector<std::string>& vstrLines) {
    std::string strAll;
    for (const std::string& str : vstrLines)
        strAll += str + "\n";
    return SysReplaceFile(strPath, strAll, 0600);
}

/* Files a save that was killed left behind: only a saver holding the lock
   makes them, so under the lock every one is stale. */
static void SweepStaleTemps(const std::string& strPath) {
    size_t iSlash = strPath.rfind('/');
    std::string strDir = strPath.substr(0, iSlash == 0 ? 1 : iSlash);
    std::string strPrefix = strPath.substr(iSlash + 1) + ".";
    DIR* pdir = opendir(strDir.c_str());
    if (pdir == NULL)
        return;
    while (struct dirent* pent = readdir(pdir)) {
        std::string_view strName = pent->d_name;
        if (strName.size() != strPrefix.size() + 6 || !strName.starts_with(strPrefix))
            continue;
        std::string_view strSuffix = strName.substr(strPrefix.size());
        if (std::all_of(strSuffix.begin(), strSuffix.end(),
                        [](char ch) { return isalnum((unsigned char)ch); }))
            unlinkat(dirfd(pdir), pent->d_name, 0);
    }
    closedir(pdir);
}

BOOL HistoryFileSave(const char* pszPath, const std::deque<std::string>& vstrNew) {
    std::string strPath = pszPath;
    if (!SysMakeFolders(strPath))
        return FALSE;
    /* Windows closing at once take turns, so each adds to what the other
       wrote instead of writing over it. */
    std::string strLock = strPath + ".lock";
    int fdLock = open(strLock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fdLock < 0)
        return FALSE;
    while (flock(fdLock, LOCK_EX) != 0)
        if (errno != EINTR) {
            close(fdLock);
            return FALSE;
        }

    SweepStaleTemps(strPath);
    std::vector<std::string> vstrLines;
    HISTFILE hf = HistoryFileLoad(pszPath, vstrLines);
    BOOL fDone = FALSE;
    if (hf != HF_UNUSABLE) {
        /* Lines too long for the file, left there by older versions. */
        std::erase_if(vstrLines, [](const std::string& str) { return !IsStorable(str); });
        for (const std::string& str : vstrNew)
            if (IsStorable(str) && (vstrLines.empty() || vstrLines.back() != str))
                vstrLines.push_back(str);
        if (vstrLines.size() > HISTORY_MAX)
            vstrLines.erase(vstrLines.begin(), vstrLines.end() - HISTORY_MAX);
        fDone = ReplaceFile(strPath, vstrLines);
    }
    close(fdLock); /* releases the lock */
    return fDone;
}
