/* The history file: one line an entry, oldest first, replaced whole by
   rename so that no reader ever sees it half written. A command of several
   lines is one entry: its first line is written as any entry is, each
   further line on a line of its own behind a unit separator (U+001F), so
   that a file of older versions, which has none, reads as it always did.
   An entry that itself begins with a separator (U+001E or U+001F) is
   written behind a record separator (U+001E), which only says that an
   entry begins there. */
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

#define ENTRY_START '\x1e'
#define LINE_GOES_ON '\x1f'

/* A line of an entry the file can hold: UTF-8 text without line ends or
   NULs. */
static BOOL IsReadableLine(std::string_view str) {
    return str.find_first_of(std::string_view("\0\n\r", 3)) == std::string::npos && SysIsUtf8(str);
}

static BOOL IsReadable(const std::string& str) {
    return !str.empty() && str.find_first_of(std::string_view("\0\r", 2)) == std::string::npos &&
           SysIsUtf8(str);
}

/* The entry as the file holds it, without its last line end. */
static std::string Encoded(const std::string& str) {
    std::string strOut;
    if (str[0] == ENTRY_START || str[0] == LINE_GOES_ON)
        strOut += ENTRY_START;
    for (char c : str) {
        strOut += c;
        if (c == '\n')
            strOut += LINE_GOES_ON;
    }
    return strOut;
}

/* An entry the file keeps: readable, and short enough as written. */
static BOOL IsStorable(const std::string& str) {
    return IsReadable(str) && Encoded(str).size() <= HISTORY_ENTRY_MAX;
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
    /* Whether the entry before may go on: it was read, and whole so far. */
    BOOL fGoesOn = FALSE;
    while (iStart < strAll.size()) {
        size_t iEnd = strAll.find('\n', iStart);
        if (iEnd == std::string::npos)
            iEnd = strAll.size();
        std::string_view strLine(strAll.data() + iStart, iEnd - iStart);
        iStart = iEnd + 1;
        if (!strLine.empty() && strLine[0] == LINE_GOES_ON) {
            strLine.remove_prefix(1);
            /* The lines of an entry whose first line was cut off with the
               file's oldest part are dropped with it. */
            if (!IsReadableLine(strLine)) {
                /* Nothing of an entry that cannot be read whole. */
                if (fGoesOn)
                    vstrLines.pop_back();
                fGoesOn = FALSE;
                hf = HF_UNUSABLE;
            } else if (fGoesOn) {
                vstrLines.back().append("\n").append(strLine);
            }
            continue;
        }
        if (!strLine.empty() && strLine[0] == ENTRY_START)
            strLine.remove_prefix(1);
        fGoesOn = !strLine.empty() && IsReadableLine(strLine);
        if (fGoesOn)
            vstrLines.emplace_back(strLine);
        else if (!strLine.empty())
            hf = HF_UNUSABLE; /* keep what is readable, never write over the rest */
    }
    if (vstrLines.size() > HISTORY_MAX)
        vstrLines.erase(vstrLines.begin(), vstrLines.end() - HISTORY_MAX);
    return hf;
}

HISTFILE HistoryFileLoad(const char* pszPath, std::vector<std::string>& vstrLines) {
    // O_NONBLOCK keeps the open from waiting for a writer if the path is a FIFO; ReadOpenFile then
    // refuses it as not a regular file.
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
        strAll += Encoded(str) + "\n";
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
