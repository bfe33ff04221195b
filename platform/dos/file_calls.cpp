// Files and folders by name, and the search of a folder's names.
#include "api_error.h"
#include "doscalls.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One search in progress. How far it has got is kept in the directory stream itself, and copies
// share that stream, so it must be closed exactly once.
struct Search {
    DIR* dir = nullptr;
    std::string folder;
    std::string pattern;
    ULONG attributes = 0;
};

struct SearchTable {
    std::mutex lock;
    std::map<HDIR, Search> open;
    HDIR next = 1;
};

SearchTable& searches() {
    static SearchTable* t = new SearchTable();
    return *t;
}

// The next name of the search that matches; false at the end.
bool nextMatch(Search& s, PFILEFINDBUF found) {
    // readdir gives null for a failure as for the end, so both finish the search.
    while (dirent* e = ::readdir(s.dir)) {
        const char* name = e->d_name;
        // With FNM_PERIOD a leading dot must be spelled out: "*" passes over .profile, ".*" finds
        // it. Names of CCHMAXPATHCOMP bytes or more are skipped, not cut.
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 ||
            ::fnmatch(s.pattern.c_str(), name, FNM_PERIOD) != 0 ||
            std::strlen(name) >= CCHMAXPATHCOMP)
            continue;
        struct stat st;
        // lstat does not follow links, so a link to a folder counts as a file; so does an entry
        // that lstat fails on.
        bool folder = ::lstat((s.folder + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        if ((s.attributes & MUST_HAVE_DIRECTORY) && !folder)
            continue;
        found->oNextEntryOffset = 0;
        found->attrFile = folder ? FILE_DIRECTORY : FILE_NORMAL;
        found->cchName = static_cast<UCHAR>(std::strlen(name));
        std::memcpy(found->achName, name, found->cchName + 1u);
        return true;
    }
    return false;
}

bool validBuffer(PVOID pfindbuf, ULONG cbBuf, PULONG pcFileNames) {
    return pfindbuf != nullptr && cbBuf >= sizeof(FILEFINDBUF) && pcFileNames != nullptr;
}

} // namespace

APIRET DosCreateDir(PCSZ pszDirName, PVOID) {
    if (pszDirName == nullptr || *pszDirName == '\0')
        return ERROR_INVALID_PARAMETER;
    if (::mkdir(pszDirName, 0700) == 0)
        return NO_ERROR;
    // Anything already there by that name gives this error, a folder or not.
    return errno == EEXIST ? ERROR_ACCESS_DENIED : dos::apiErrorFromErrno(errno);
}

APIRET DosDeleteDir(PCSZ pszDirName) {
    if (pszDirName == nullptr)
        return ERROR_INVALID_PARAMETER;
    return ::rmdir(pszDirName) == 0 ? NO_ERROR
           : errno == ENOTEMPTY     ? ERROR_ACCESS_DENIED
                                    : dos::apiErrorFromErrno(errno);
}

APIRET DosDelete(PCSZ pszFileName) {
    if (pszFileName == nullptr)
        return ERROR_INVALID_PARAMETER;
    return ::unlink(pszFileName) == 0 ? NO_ERROR : dos::apiErrorFromErrno(errno);
}

// A handle is given out only with a first match, so after an error there is nothing to close.
APIRET DosFindFirst(PCSZ pszFileSpec, PHDIR phdir, ULONG flAttribute, PVOID pfindbuf, ULONG cbBuf,
                    PULONG pcFileNames, ULONG ulInfoLevel) {
    if (pszFileSpec == nullptr || phdir == nullptr || ulInfoLevel != FIL_STANDARD ||
        !validBuffer(pfindbuf, cbBuf, pcFileNames))
        return ERROR_INVALID_PARAMETER;
    *pcFileNames = 0;
    const std::string spec = pszFileSpec;
    const size_t slash = spec.rfind('/');
    Search s;
    s.folder = slash == std::string::npos ? "." : slash == 0 ? "/" : spec.substr(0, slash);
    s.pattern = slash == std::string::npos ? spec : spec.substr(slash + 1);
    s.attributes = flAttribute;
    s.dir = ::opendir(s.folder.c_str());
    if (s.dir == nullptr)
        return errno == ENOENT ? ERROR_PATH_NOT_FOUND : dos::apiErrorFromErrno(errno);
    if (!nextMatch(s, static_cast<PFILEFINDBUF>(pfindbuf))) {
        ::closedir(s.dir);
        return ERROR_NO_MORE_FILES;
    }
    *pcFileNames = 1;
    SearchTable& t = searches();
    std::lock_guard<std::mutex> g(t.lock);
    *phdir = t.next++;
    // The table's copy takes over the open stream; s has no destructor that would close it.
    t.open.emplace(*phdir, s);
    return NO_ERROR;
}

APIRET DosFindNext(HDIR hdir, PVOID pfindbuf, ULONG cbBuf, PULONG pcFileNames) {
    if (!validBuffer(pfindbuf, cbBuf, pcFileNames))
        return ERROR_INVALID_PARAMETER;
    *pcFileNames = 0;
    SearchTable& t = searches();
    // Held while the folder is read, so that DosFindClose on another thread cannot close the
    // stream in the middle.
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.open.find(hdir);
    if (it == t.open.end())
        return ERROR_INVALID_HANDLE;
    // The handle stays open at the end; DosFindClose is still needed to free the stream.
    if (!nextMatch(it->second, static_cast<PFILEFINDBUF>(pfindbuf)))
        return ERROR_NO_MORE_FILES;
    *pcFileNames = 1;
    return NO_ERROR;
}

APIRET DosFindClose(HDIR hdir) {
    SearchTable& t = searches();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.open.find(hdir);
    if (it == t.open.end())
        return ERROR_INVALID_HANDLE;
    ::closedir(it->second.dir);
    t.open.erase(it);
    return NO_ERROR;
}
