/* File names completed by the window itself, for when the interpreter
   cannot answer: it is running a command, or it is not the console
   launcher. Names are looked up relative to the interpreter's current
   directory, read from the system, on a thread of their own, so that a slow
   or hung file system never holds the window. */
#include "console.h"
#include "sysutil.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

typedef struct _FILEQUERY {
    HWND hwndNotify;
    ULONG ulRequest;
    PID pid;
    std::string strWord; /* as typed */
    std::string strName; /* as the interpreter would read it */
} FILEQUERY, *PFILEQUERY;

static BOOL IsWordBreak(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == ';' ||
           c == '[' || c == ']' || c == '{' || c == '}' || c == '"';
}

/* Where the word before the caret starts: a backslash keeps the next
   character in the word. */
static size_t WordStart(const std::string& strText) {
    size_t iStart = 0;
    for (size_t i = 0; i < strText.size(); i++) {
        if (strText[i] == '\\' && i + 1 < strText.size())
            i++;
        else if (IsWordBreak(strText[i]) || strText[i] == '\\')
            iStart = i + 1;
    }
    return iStart;
}

/* The word read as Tcl reads a literal word; FALSE for backslash sequences
   that stand for other characters, which are left to the interpreter. */
static BOOL Unquote(const std::string& strWord, std::string& strName) {
    strName.clear();
    for (size_t i = 0; i < strWord.size(); i++) {
        if (strWord[i] != '\\') {
            strName += strWord[i];
            continue;
        }
        char c = strWord[++i];
        if (strchr("abfnrtvxuU01234567", c) || c == '\n')
            return FALSE;
        strName += c;
    }
    return TRUE;
}

std::string QuoteFileWord(const std::string& strName) {
    /* At most six characters stand for one byte (\u001F). */
    std::vector<char> achWord(strName.size() * 6 + 3);
    ULONG cb = QuoteTclWord(strName.c_str(), achWord.data(), (ULONG)achWord.size());
    return std::string(achWord.data(), cb);
}

BOOL FileCompletionWord(const std::string& strBefore, std::string& strWord, std::string& strName) {
    size_t iStart = WordStart(strBefore);
    strWord = strBefore.substr(iStart);
    if (strWord.empty() || strWord[0] == '$')
        return FALSE;
    /* Where a command starts, the word names a command, not a file. */
    size_t i = iStart;
    while (i > 0 && strchr(" \t\n\r\v\f", strBefore[i - 1]))
        i--;
    if (i == 0 || strBefore[i - 1] == ';' || strBefore[i - 1] == '[')
        return FALSE;
    return Unquote(strWord, strName);
}

static std::string HomeFolder(void) {
    const char* pszHome = getenv("HOME");
    return pszHome ? pszHome : "";
}

/* The folder a name's directory part means to the interpreter. */
static std::string FolderOf(PID pid, const std::string& strDirPart) {
    std::string strDir = strDirPart;
    if (strDir == "~" || strDir.compare(0, 2, "~/") == 0)
        strDir = HomeFolder() + strDir.substr(1);
    if (!strDir.empty() && strDir[0] == '/')
        return strDir;
    char achCwd[4096];
    std::string strLink = "/proc/" + std::to_string(pid) + "/cwd";
    ssize_t cb = readlink(strLink.c_str(), achCwd, sizeof achCwd - 1);
    if (cb <= 0)
        return "";
    achCwd[cb] = '\0';
    return std::string(achCwd) + "/" + strDir;
}

/* Whether the interpreter reads a name's bytes back as the same name: it
   decodes names in the encoding of its locale, which it inherits from us,
   and reads typed lines as UTF-8. */
static BOOL LocaleIsUtf8(void) {
    locale_t loc = newlocale(LC_CTYPE_MASK, "", (locale_t)0);
    if (loc == (locale_t)0)
        return FALSE;
    BOOL f = strcmp(nl_langinfo_l(CODESET, loc), "UTF-8") == 0;
    freelocale(loc);
    return f;
}

static BOOL NameReadsBack(const std::string& strName, BOOL fUtf8Locale) {
    if (fUtf8Locale)
        return SysIsUtf8(strName);
    return std::all_of(strName.begin(), strName.end(),
                       [](char c) { return (unsigned char)c < 0x80; });
}

/* The common beginning of sorted names, ending on a whole character. */
static std::string CommonBeginning(const std::string& strFirst, const std::string& strLast) {
    size_t n = 0;
    while (n < strFirst.size() && n < strLast.size() && strFirst[n] == strLast[n])
        n++;
    return strFirst.substr(0, SysCutAtChar(strFirst, n));
}

CANDIDATES FileCandidates(PID pid, const std::string& strName) {
    CANDIDATES cand;
    cand.cTotal = 0;
    size_t iSlash = strName.rfind('/');
    std::string strDirPart = iSlash == std::string::npos ? "" : strName.substr(0, iSlash + 1);
    std::string strPrefix = iSlash == std::string::npos ? strName : strName.substr(iSlash + 1);
    if (strDirPart.empty() && strName == "~") {
        cand.vstr = {QuoteFileWord("~/")};
        cand.cTotal = 1;
        cand.strCommon = cand.vstr[0];
        return cand;
    }
    std::string strFolder = FolderOf(pid, strDirPart);
    if (strFolder.empty())
        return cand;
    DIR* pdir = opendir(strFolder.c_str());
    if (pdir == NULL)
        return cand;
    std::vector<std::string> vstrNames;
    BOOL fUtf8Locale = LocaleIsUtf8();
    while (struct dirent* pent = readdir(pdir)) {
        std::string strEntry = pent->d_name;
        if (strEntry == "." || strEntry == ".." || strEntry.compare(0, strPrefix.size(), strPrefix))
            continue;
        /* As glob sees them: hidden names only when asked for. */
        if (strEntry[0] == '.' && (strPrefix.empty() || strPrefix[0] != '.'))
            continue;
        if (NameReadsBack(strDirPart + strEntry, fUtf8Locale))
            vstrNames.push_back(strEntry);
    }
    closedir(pdir);
    std::sort(vstrNames.begin(), vstrNames.end());
    cand.cTotal = vstrNames.size();
    for (size_t i = 0; i < vstrNames.size() && i < CANDIDATES_SHOWN; i++) {
        std::string strEntry = vstrNames[i];
        struct stat st;
        std::string strPath = strFolder + "/" + strEntry;
        if (stat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            strEntry += '/';
        cand.vstr.push_back(QuoteFileWord(strDirPart + strEntry));
    }
    if (cand.cTotal == 1)
        cand.strCommon = cand.vstr[0];
    else if (cand.cTotal > 1) {
        std::string strCommon = strDirPart + CommonBeginning(vstrNames.front(), vstrNames.back());
        cand.strCommon = strCommon.empty() ? "" : QuoteFileWord(strCommon);
    }
    /* A quoted folder name sorts as its quoted form does. */
    std::sort(cand.vstr.begin(), cand.vstr.end());
    return cand;
}

static void FileQueryThread(void* pv) {
    PFILEQUERY pq = (PFILEQUERY)pv;
    PFILERESULT pfr = new FILERESULT;
    pfr->cand = FileCandidates(pq->pid, pq->strName);
    pfr->strWord = pq->strWord;
    if (!WinPostMsg(pq->hwndNotify, WM_FILECANDIDATES, MPFROMLONG(pq->ulRequest), MPFROMP(pfr)))
        delete pfr;
    delete pq;
}

BOOL FileCompletionStart(HWND hwndNotify, ULONG ulRequest, const std::string& strBefore) {
    PFILEQUERY pq = new FILEQUERY;
    pq->hwndNotify = hwndNotify;
    pq->ulRequest = ulRequest;
    pq->pid = pidInterpreter;
    if (pq->pid == 0 || !FileCompletionWord(strBefore, pq->strWord, pq->strName)) {
        delete pq;
        return FALSE;
    }
    if (_beginthread(FileQueryThread, NULL, 256 * 1024, pq) == -1) {
        delete pq;
        return FALSE;
    }
    return TRUE;
}
