/*
 * Reads one directory and splits its entries into subdirectories and files, each sorted by name.
 * The mask is applied to files only, so every visible subdirectory stays reachable. Failure is
 * reported through ok and error in the result, not by an exception of its own.
 */
#include "dialogs/file_dialog/directory_listing.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <memory>
#include <sys/stat.h>

namespace pm::dialogs {

namespace {

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

// Case-insensitive for ASCII first, so "Readme" sorts next to "readme".
bool nameLess(const std::string& a, const std::string& b) {
    int c = ::strcasecmp(a.c_str(), b.c_str());
    return c != 0 ? c < 0 : a < b;
}

} // namespace

// Tries each pattern between semicolons until one fits: "*.c;*.h" accepts "a.h" at the second.
// Empty patterns are skipped, so an empty mask matches nothing.
bool matchesMask(const std::string& name, const std::string& mask) {
    std::size_t i = 0;
    while (i <= mask.size()) {
        std::size_t j = mask.find(';', i);
        if (j == std::string::npos)
            j = mask.size();
        std::string pattern = mask.substr(i, j - i);
        if (!pattern.empty() && ::fnmatch(pattern.c_str(), name.c_str(), FNM_PERIOD) == 0)
            return true;
        i = j + 1;
    }
    return false;
}

DirectoryListing listDirectory(const std::string& dir, const std::string& mask) {
    DirectoryListing out;
    std::unique_ptr<DIR, DirCloser> d(::opendir(dir.c_str()));
    if (!d) {
        out.error = std::strerror(errno);
        return out;
    }
    bool showHidden = !mask.empty() && mask[0] == '.';
    for (;;) {
        // readdir returns null both at the end and on failure; only errno, cleared beforehand,
        // tells them apart after the loop.
        errno = 0;
        dirent* e = ::readdir(d.get());
        if (!e)
            break;
        std::string name = e->d_name;
        if (name == "." || name == ".." || (name[0] == '.' && !showHidden))
            continue;
        struct stat st {};
        std::string path = (dir == "/" ? "" : dir) + "/" + name;
        if (::stat(path.c_str(), &st) != 0)
            continue; // a dangling link
        if (S_ISDIR(st.st_mode))
            out.dirs.push_back(name);
        else if (matchesMask(name, mask))
            out.files.push_back(name);
    }
    if (errno != 0) {
        out.error = std::strerror(errno);
        return out;
    }
    std::sort(out.dirs.begin(), out.dirs.end(), nameLess);
    std::sort(out.files.begin(), out.files.end(), nameLess);
    // Added after sorting, so that it stays first.
    if (dir != "/")
        out.dirs.insert(out.dirs.begin(), "..");
    out.ok = true;
    return out;
}

} // namespace pm::dialogs
