/*
 * Finds the children and descendants of a process in /proc and opens the descendants as pidfds.
 * One pass over /proc gives a map from parent to child, which openDescendants walks level by level
 * from the root. ownChildren reads the lists of this process's threads and falls back to such a
 * map when one cannot be opened. Processes come and go during all this, so a map entry is only a
 * hint, checked again once its pidfd is open.
 */
#include "process_tree.h"

#include "pidfd.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <utility>

namespace dos {

ProcessTree readProcessTree() {
    ProcessTree out;
    DIR* dir = ::opendir("/proc");
    if (dir == nullptr)
        return out;
    while (dirent* e = ::readdir(dir)) {
        char* end = nullptr;
        long pid = std::strtol(e->d_name, &end, 10);
        // Keeps only names that are numbers throughout: "1234" passes, while "self" gives 0 and
        // "12ab" stops at the a.
        if (pid <= 0 || *end != '\0')
            continue;
        ProcStat st;
        if (readProcStat(static_cast<pid_t>(pid), st))
            out.emplace(st.ppid, static_cast<pid_t>(pid));
    }
    ::closedir(dir);
    return out;
}

namespace {

// The processes whose parent is parent now.
std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> out;
    auto tree = readProcessTree();
    auto [first, last] = tree.equal_range(parent);
    for (auto it = first; it != last; ++it)
        out.push_back(it->second);
    return out;
}

bool hasEnded(int pidfd) {
    pollfd p{pidfd, POLLIN, 0};
    // A failed poll counts as ended too, so in doubt openDescendants leaves the child out.
    return ::poll(&p, 1, 0) != 0;
}

} // namespace

std::vector<pid_t> ownChildren() {
    std::vector<pid_t> out;
    DIR* tasks = ::opendir("/proc/self/task");
    if (tasks == nullptr)
        return childrenOf(::getpid());
    while (dirent* e = ::readdir(tasks)) {
        if (e->d_name[0] == '.')
            continue;
        std::ifstream list(std::string("/proc/self/task/") + e->d_name + "/children");
        // Each thread lists only its own children. A thread that ends before its list is opened
        // leads here too: what was gathered is dropped and all of /proc is read instead.
        if (!list) {
            ::closedir(tasks);
            return childrenOf(::getpid());
        }
        for (pid_t pid = 0; list >> pid;)
            out.push_back(pid);
    }
    ::closedir(tasks);
    return out;
}

bool readProcStat(pid_t pid, ProcStat& out) {
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    FILE* f = std::fopen(path, "re");
    if (f == nullptr)
        return false;
    char buf[1024];
    std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    // The command name may hold blanks and parentheses; it ends at the last ')'.
    const char* close = std::strrchr(buf, ')');
    if (close == nullptr)
        return false;
    // For "42 (a) b) S 1 42 40" the scan starts after the second ')' and gives state S, parent 1,
    // group 42 and session 40.
    int ppid = 0, pgrp = 0, session = 0;
    char state = '?';
    if (std::sscanf(close + 1, " %c %d %d %d", &state, &ppid, &pgrp, &session) != 4)
        return false;
    out = ProcStat{state, ppid, pgrp, session};
    return true;
}

std::vector<UniqueFd> openDescendants(pid_t root, int rootFd) {
    return openDescendants(readProcessTree(), root, rootFd);
}

std::vector<UniqueFd> openDescendants(const ProcessTree& tree, pid_t root, int rootFd) {
    std::vector<UniqueFd> found;
    // Grows while it is walked, hence the index and the copied pair below. Its descriptors are not
    // owned here: they stay open in found, and the root's is the caller's.
    std::vector<std::pair<pid_t, int>> parents{{root, rootFd}};
    for (std::size_t next = 0; next < parents.size(); ++next) {
        const auto [parent, parentFd] = parents[next];
        auto [first, last] = tree.equal_range(parent);
        for (auto it = first; it != last; ++it) {
            UniqueFd fd(pidfdOpen(it->second));
            ProcStat st;
            // The order matters: opened, then still our parent's child, then
            // the parent still alive, so that the id could not have passed to
            // another process in between.
            if (!fd.valid() || !readProcStat(it->second, st) || st.ppid != parent ||
                hasEnded(parentFd))
                continue;
            parents.emplace_back(it->second, fd.get());
            found.push_back(std::move(fd));
        }
    }
    return found;
}

} // namespace dos
