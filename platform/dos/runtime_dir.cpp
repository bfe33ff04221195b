// The user's private folder for runtime files. Every folder it hands out is
// checked as one that belongs to this user and lets no one else in, so that
// no other user can plant or read what is put there.
#include "doscalls.h"

#include "base/xdg_folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder that exists, is no symbolic link, belongs to this user and lets
// no one else in.
bool privateFolder(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

// The system's folder for temporary files: $TMPDIR when it names one, else /tmp.
std::string tempRoot() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp == '/' ? std::string(tmp) : std::string("/tmp");
}

// A private <name>.XXXXXX of ours in root, made earlier when <name> was taken.
bool earlierFallback(const std::string& root, const std::string& name, std::string& found) {
    DIR* dir = ::opendir(root.c_str());
    if (!dir)
        return false;
    const std::string prefix = name + ".";
    bool ok = false;
    while (dirent* e = ::readdir(dir)) {
        std::string entry = e->d_name;
        if (entry.size() == prefix.size() + 6 && entry.starts_with(prefix) &&
            privateFolder(root + "/" + entry)) {
            found = root + "/" + entry;
            ok = true;
            break;
        }
    }
    ::closedir(dir);
    return ok;
}

bool runtimeFolder(const std::string& prefix, std::string& folder) {
    if (std::string runtime = base::xdgFolder(base::XdgFolder::Runtime);
        !runtime.empty() && privateFolder(runtime)) {
        folder = runtime;
        return true;
    }
    const std::string root = tempRoot();
    const std::string name = prefix + "-" + std::to_string(::getuid());
    folder = root + "/" + name;
    if (::mkdir(folder.c_str(), 0700) == 0 || (errno == EEXIST && privateFolder(folder)))
        return privateFolder(folder);
    if (earlierFallback(root, name, folder))
        return true;
    std::string templ = root + "/" + name + ".XXXXXX";
    if (::mkdtemp(templ.data()) == nullptr)
        return false;
    folder = templ;
    return privateFolder(folder);
}

} // namespace

APIRET DosQueryRuntimeDir(PCSZ pszPrefix, PSZ pszDir, ULONG cbDir) {
    if (pszPrefix == nullptr || *pszPrefix == '\0' || std::strchr(pszPrefix, '/') ||
        pszDir == nullptr || cbDir == 0)
        return ERROR_INVALID_PARAMETER;
    std::string folder;
    if (!runtimeFolder(pszPrefix, folder))
        return ERROR_ACCESS_DENIED;
    if (folder.size() + 1 > cbDir)
        return ERROR_FILENAME_EXCED_RANGE;
    std::memcpy(pszDir, folder.c_str(), folder.size() + 1);
    return NO_ERROR;
}
