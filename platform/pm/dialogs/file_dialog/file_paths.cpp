/*
 * Turns typed or preset file names into absolute paths and asks the file system about them.
 * resolvePath and parentOf build a raw string and leave the cleaning to normalize, which works on
 * text alone; startPointFor combines them with a directory check to split a preset into directory,
 * mask and name.
 */
#include "dialogs/file_dialog/file_paths.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pm::dialogs {

namespace {

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/";
}

// Rebuilds the path from its components: "/a//b/../c/" becomes "/a/c", and ".." at the root is
// dropped. Since no link is looked up, ".." after a symbolic link removes the link's name.
std::string normalize(const std::string& absolute) {
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i <= absolute.size()) {
        std::size_t j = absolute.find('/', i);
        if (j == std::string::npos)
            j = absolute.size();
        std::string part = absolute.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out;
    for (const std::string& p : parts)
        out += "/" + p;
    return out.empty() ? "/" : out;
}

} // namespace

bool hasWildcard(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    return last.find_first_of("*?[") != std::string::npos;
}

std::string resolvePath(const std::string& dir, const std::string& name) {
    // Only the user's own "~" is expanded; "~bob" is an ordinary name under dir.
    if (name == "~" || name.rfind("~/", 0) == 0)
        return normalize(homeDirectory() + "/" + name.substr(1));
    if (!name.empty() && name[0] == '/')
        return normalize(name);
    return normalize(dir + "/" + name);
}

std::string parentOf(const std::string& absolute) {
    return normalize(absolute + "/..");
}

std::string lastComponent(const std::string& absolute) {
    std::size_t slash = absolute.rfind('/');
    return slash == std::string::npos ? absolute : absolute.substr(slash + 1);
}

bool isDirectory(const std::string& path) {
    // stat follows links, so a link to a directory counts as one, and a failing call gives false.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

StartPoint startPointFor(const std::string& fullFile, const std::string& cwd) {
    StartPoint s;
    s.dir = cwd;
    if (fullFile.empty())
        return s;
    if (hasWildcard(fullFile)) {
        std::size_t slash = fullFile.rfind('/');
        s.mask = slash == std::string::npos ? fullFile : fullFile.substr(slash + 1);
        if (slash != std::string::npos)
            s.dir = resolvePath(cwd, slash == 0 ? "/" : fullFile.substr(0, slash));
        return s;
    }
    std::string path = resolvePath(cwd, fullFile);
    if (isDirectory(path)) {
        s.dir = path;
    } else {
        // The file need not exist; its name is offered either way.
        s.dir = parentOf(path);
        s.name = lastComponent(path);
    }
    return s;
}

std::string currentDirectory() {
    std::vector<char> buf(4096);
    // A failure is retried with twice the buffer, from 4096 bytes up to 2 MiB, and then "/" is
    // returned.
    while (!::getcwd(buf.data(), buf.size())) {
        if (buf.size() > (1u << 20))
            return "/";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

} // namespace pm::dialogs
