/*
 * Finds the file to run for a program name. findProgram builds an ordered list of paths from the
 * name and the given folders and takes the first that is executable; failing that, it tells a file
 * that may not be run from none at all. programSearchDirs supplies such folders, the program's own
 * before those of PATH.
 */
#include "program_search.h"

#include "base/path_search.h"
#include "doscalls.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <strings.h>

namespace dos {

namespace {

bool hasExeSuffix(const std::string& name) {
    return name.size() > 4 && ::strcasecmp(name.c_str() + name.size() - 4, ".exe") == 0;
}

// The full name is tried in every folder before the short one: "a.exe" with X and Y gives X/a.exe,
// Y/a.exe, X/a, Y/a. A name with a slash ignores the folders.
std::vector<std::string> candidates(const std::string& name, const std::vector<std::string>& dirs) {
    std::vector<std::string> names{name};
    if (hasExeSuffix(name))
        names.push_back(name.substr(0, name.size() - 4));
    std::vector<std::string> out;
    for (const auto& n : names) {
        if (n.find('/') != std::string::npos) {
            out.push_back(n);
            continue;
        }
        for (const auto& dir : dirs)
            out.push_back(base::inFolder(dir.empty() ? "." : dir, n));
    }
    return out;
}

} // namespace

ProgramSearch findProgram(const std::string& name, const std::vector<std::string>& dirs) {
    ProgramSearch result;
    result.failed = name;
    if (name.empty()) {
        result.error = ERROR_FILE_NOT_FOUND;
        return result;
    }
    // PATH_MAX counts the closing null, so a name of exactly that length is already too long.
    if (name.size() >= PATH_MAX) {
        result.error = ERROR_FILENAME_EXCED_RANGE;
        return result;
    }
    std::string denied;
    for (const auto& path : candidates(name, dirs)) {
        switch (base::programFile(path)) {
        case base::ProgramFile::Executable:
            result.path = path;
            result.failed.clear();
            result.error = NO_ERROR;
            return result;
        case base::ProgramFile::NotExecutable:
            // Only the first is kept for the error; the search goes on, as a later folder may hold
            // an executable one.
            if (denied.empty())
                denied = path;
            break;
        case base::ProgramFile::Missing:
            break;
        }
    }
    if (!denied.empty()) {
        result.error = ERROR_ACCESS_DENIED;
        result.failed = denied;
    } else {
        result.error = ERROR_FILE_NOT_FOUND;
    }
    return result;
}

std::vector<std::string> programSearchDirs() {
    std::vector<std::string> dirs;
    if (!base::ownFolder().empty())
        dirs.push_back(base::ownFolder());
    for (std::string& dir : base::pathFolders(std::getenv("PATH")))
        dirs.push_back(std::move(dir));
    return dirs;
}

} // namespace dos
