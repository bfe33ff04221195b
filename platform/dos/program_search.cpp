/*
 * Resolves a program name by building the whole ordered list of candidate paths and then probing
 * them one by one. The first executable candidate ends the search; one that exists but may not be
 * executed is only remembered, and decides the error if nothing better follows. The folders come
 * from the caller, and a separate function builds the usual list from our executable's folder and
 * PATH.
 */
#include "program_search.h"

#include "doscalls.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dos {

namespace {

enum class Probe { Missing, NotExecutable, Executable };

Probe probe(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return Probe::Missing;
    return ::access(path.c_str(), X_OK) == 0 ? Probe::Executable : Probe::NotExecutable;
}

bool hasExeSuffix(const std::string& name) {
    // A name that is just ".exe" does not count, as nothing would be left without the suffix.
    return name.size() > 4 && ::strcasecmp(name.c_str() + name.size() - 4, ".exe") == 0;
}

// For "tclsh.exe" with dirs "/a" and "" the order is /a/tclsh.exe, ./tclsh.exe, /a/tclsh, ./tclsh:
// every folder is tried with the suffix before any without it.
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
            out.push_back(dir.empty() ? "./" + n : dir + (dir.back() == '/' ? "" : "/") + n);
    }
    return out;
}

std::string ownDirectory() {
    char buf[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the length n.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    std::string path(buf, static_cast<std::size_t>(n));
    auto slash = path.rfind('/');
    // The root keeps its slash: "/app" gives "/", while "/opt/app" gives "/opt".
    return slash == std::string::npos ? std::string{} : path.substr(0, slash == 0 ? 1 : slash);
}

} // namespace

ProgramSearch findProgram(const std::string& name, const std::vector<std::string>& dirs) {
    ProgramSearch result;
    result.failed = name;
    if (name.empty()) {
        result.error = ERROR_FILE_NOT_FOUND;
        return result;
    }
    if (name.size() >= PATH_MAX) {
        result.error = ERROR_FILENAME_EXCED_RANGE;
        return result;
    }
    std::string denied;
    for (const auto& path : candidates(name, dirs)) {
        switch (probe(path)) {
        case Probe::Executable:
            result.path = path;
            result.failed.clear();
            result.error = NO_ERROR;
            return result;
        case Probe::NotExecutable:
            // Of several refused files the first is reported.
            if (denied.empty())
                denied = path;
            break;
        case Probe::Missing:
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
    // Looked up once per process, whereas PATH is read again on each call.
    static const std::string own = ownDirectory();
    std::vector<std::string> dirs;
    if (!own.empty())
        dirs.push_back(own);
    std::string path;
    if (const char* env = std::getenv("PATH")) {
        path = env;
    } else {
        path = "/usr/local/bin:/usr/bin:/bin";
    }
    std::size_t start = 0;
    for (;;) {
        auto colon = path.find(':', start);
        // "/a::/b" gives "/a", "" and "/b". At the last entry colon is npos, and the huge count
        // makes substr take the rest.
        dirs.push_back(path.substr(start, colon - start));
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    return dirs;
}

} // namespace dos
