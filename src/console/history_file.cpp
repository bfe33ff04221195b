/* The history file: one line an entry, oldest first, replaced whole by
   rename so that no reader ever sees it half written. */
#include "console.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

/* Bigger than any history of HISTORY_MAX sensible lines: such a file is
   not ours to read or rewrite. */
#define HISTORY_FILE_MAX (16L * 1024 * 1024)

// Keeps the submitted lines on disk between sessions. Loading reads the whole file, checks it line
// by line and reports whether it may be written later; saving takes a lock, loads the file again,
// adds the new lines and swaps the result in by rename. The load status ties the two together:
// HF_MISSING still lets a save create the file, while HF_UNUSABLE makes it give up and leave the
// file as it is.
BOOL HistoryFilePath(std::string& strPath) {
    const char* pszState = getenv("XDG_STATE_HOME");
    // A relative value is passed over like an unset one, so the path does not depend on the
    // current directory.
    if (pszState != NULL && pszState[0] == '/') {
        strPath = std::string(pszState) + "/quorvex/history";
        return TRUE;
    }
    const char* pszHome = getenv("HOME");
    if (pszHome == NULL || pszHome[0] != '/')
        return FALSE;
    strPath = std::string(pszHome) + "/.local/state/quorvex/history";
    return TRUE;
}

/* Length of the well-formed UTF-8 character at p, or 0. */
static size_t Utf8Length(const unsigned char* p, size_t cb) {
    if (p[0] < 0x80)
        return 1;
    size_t cch;
    unsigned cpMin, cp;
    if ((p[0] & 0xE0) == 0xC0)
        cch = 2, cpMin = 0x80, cp = p[0] & 0x1F;
    else if ((p[0] & 0xF0) == 0xE0)
        cch = 3, cpMin = 0x800, cp = p[0] & 0x0F;
    else if ((p[0] & 0xF8) == 0xF0)
        cch = 4, cpMin = 0x10000, cp = p[0] & 0x07;
    else
        return 0;
    if (cch > cb)
        return 0;
    for (size_t i = 1; i < cch; i++) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // cpMin turns down overlong forms: C3 A9 gives (3 << 6) | 0x29 = 0xE9, which is at least 0x80
    // and accepted, while C0 80 gives 0 and is refused. Surrogates and values past 10FFFF are
    // refused too.
    if (cp < cpMin || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000))
        return 0;
    return cch;
}

/* An entry the file can hold: UTF-8 text without line ends or NULs. */
static BOOL IsStorable(const std::string& str) {
    const unsigned char* p = (const unsigned char*)str.data();
    for (size_t i = 0; i < str.size();) {
        if (p[i] == '\0' || p[i] == '\n' || p[i] == '\r')
            return FALSE;
        size_t cch = Utf8Length(p + i, str.size() - i);
        if (cch == 0)
            return FALSE;
        i += cch;
    }
    return !str.empty();
}

static HISTFILE ReadOpenFile(int fd, std::vector<std::string>& vstrLines) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > HISTORY_FILE_MAX)
        return HF_UNUSABLE;
    std::string strAll;
    char ach[65536];
    for (;;) {
        ssize_t cb = read(fd, ach, sizeof ach);
        if (cb < 0 && errno == EINTR)
            continue;
        if (cb < 0)
            return HF_UNUSABLE;
        if (cb == 0)
            break;
        strAll.append(ach, (size_t)cb);
        // The file can grow after fstat, so the limit is checked again on the bytes really read.
        if ((long)strAll.size() > HISTORY_FILE_MAX)
            return HF_UNUSABLE;
    }
    HISTFILE hf = HF_READ;
    size_t iStart = 0;
    while (iStart < strAll.size()) {
        size_t iEnd = strAll.find('\n', iStart);
        if (iEnd == std::string::npos)
            iEnd = strAll.size();
        std::string strLine = strAll.substr(iStart, iEnd - iStart);
        if (IsStorable(strLine))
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
    // O_NONBLOCK keeps the open from waiting for a writer if the path is a FIFO; ReadOpenFile then
    // refuses it as not a regular file.
    int fd = open(pszPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? HF_MISSING : HF_UNUSABLE;
    HISTFILE hf = ReadOpenFile(fd, vstrLines);
    close(fd);
    return hf;
}

// Makes the folders above the file from the top down: /a/b/history gives /a, then /a/b. Starting
// at 1 skips the root slash, and the file's own name is not made because no slash follows it.
static BOOL MakeFolders(const std::string& strFile) {
    for (size_t i = 1; i < strFile.size(); i++) {
        if (strFile[i] != '/')
            continue;
        std::string strDir = strFile.substr(0, i);
        if (mkdir(strDir.c_str(), 0700) != 0 && errno != EEXIST)
            return FALSE;
    }
    return TRUE;
}

static BOOL WriteAll(int fd, const std::string& str) {
    size_t cbDone = 0;
    while (cbDone < str.size()) {
        ssize_t cb = write(fd, str.data() + cbDone, str.size() - cbDone);
        if (cb < 0 && errno == EINTR)
            continue;
        if (cb <= 0)
            return FALSE;
        cbDone += (size_t)cb;
    }
    return TRUE;
}

static BOOL ReplaceFile(const std::string& strPath, const std::vector<std::string>& vstrLines) {
    std::string strAll;
    for (const std::string& str : vstrLines)
        strAll += str + "\n";
    // The temporary file lies beside the target, so that the rename stays within one file system.
    std::string strTemp = strPath + ".XXXXXX";
    int fd = mkostemp(&strTemp[0], O_CLOEXEC); /* mode 0600 */
    if (fd < 0)
        return FALSE;
    BOOL fDone = WriteAll(fd, strAll) && fsync(fd) == 0;
    // close stands first in the expression so that the descriptor is released even after a failed
    // write.
    fDone = close(fd) == 0 && fDone;
    if (fDone && rename(strTemp.c_str(), strPath.c_str()) == 0)
        return TRUE;
    unlink(strTemp.c_str());
    return FALSE;
}

BOOL HistoryFileSave(const char* pszPath, const std::deque<std::string>& vstrNew) {
    std::string strPath = pszPath;
    if (!MakeFolders(strPath))
        return FALSE;
    /* Windows closing at once take turns, so each adds to what the other
       wrote instead of writing over it. */
    std::string strLock = strPath + ".lock";
    // The lock is a file of its own because the rename puts a new file under the history's name: a
    // lock on the old one would not hold back a window that opens the new one.
    int fdLock = open(strLock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fdLock < 0)
        return FALSE;
    while (flock(fdLock, LOCK_EX) != 0)
        if (errno != EINTR) {
            close(fdLock);
            return FALSE;
        }

    std::vector<std::string> vstrLines;
    HISTFILE hf = HistoryFileLoad(pszPath, vstrLines);
    BOOL fDone = FALSE;
    if (hf != HF_UNUSABLE) {
        // With ls last in the file, the new lines ls and pwd add only pwd. Lines that cannot be
        // stored are dropped without failing the save.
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
