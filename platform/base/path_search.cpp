/*
 * Splits a PATH value into folders, joins a folder with a name, classifies the resulting path by
 * asking the file system, and finds the folder of the running executable. A search takes the
 * folders in order, joins each with the name through inFolder and passes the result to
 * programFile.
 */
#include "base/path_search.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace base {

std::vector<std::string> pathFolders(const char* path) {
    std::string_view value = path ? path : "/bin:/usr/bin";
    std::vector<std::string> folders;
    for (;;) {
        std::size_t colon = value.find(':');
        std::string_view entry = value.substr(0, colon);
        // "/bin::/usr/bin:" gives "/bin", ".", "/usr/bin", "."; an empty value gives a single ".".
        folders.emplace_back(entry.empty() ? std::string_view(".") : entry);
        if (colon == std::string_view::npos)
            return folders;
        value.remove_prefix(colon + 1);
    }
}

std::string inFolder(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (path.empty() || path.back() != '/')
        path += '/';
    return path.append(name);
}

ProgramFile programFile(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link is judged by its target, and a dangling one is Missing.
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return ProgramFile::Missing;
    // exec runs regular files only, whatever the mode of anything else says.
    return S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0 ? ProgramFile::Executable
                                                                    : ProgramFile::NotExecutable;
}

const std::string& ownFolder() {
    static const std::string folder = [] {
        char buf[PATH_MAX];
        // readlink adds no terminator, so the string is built from the returned length.
        ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n <= 0)
            return std::string();
        std::string self(buf, static_cast<std::size_t>(n));
        std::size_t slash = self.rfind('/');
        // "/usr/bin/x" gives "/usr/bin"; for "/x" the slash itself is kept, giving "/".
        return slash == std::string::npos ? std::string() : self.substr(0, slash == 0 ? 1 : slash);
    }();
    return folder;
}

} // namespace base
