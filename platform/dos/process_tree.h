// The processes that descend from one of our children, read from /proc.
#pragma once

#include "unique_fd.h"

#include <map>
#include <sys/types.h>
#include <vector>

namespace dos {

struct ProcStat {
    char state = '?';
    pid_t ppid = 0;
    pid_t pgrp = 0;
    pid_t session = 0;
};

// Reads /proc/<pid>/stat; false when the process is gone.
bool readProcStat(pid_t pid, ProcStat& out);

// The children of this process, from its threads' own lists where the
// system keeps them (cheaper than reading every process).
std::vector<pid_t> ownChildren();

// Parent -> children, from one pass over /proc: read once for many lookups,
// as a pass costs a file read per process on the system.
using ProcessTree = std::multimap<pid_t, pid_t>;
ProcessTree readProcessTree();

// pidfds of the descendants of root, whose own pidfd is rootFd, as tree
// has them. Each one is opened first and then checked to be the child of a
// parent that had not yet ended at the time, so every returned pidfd names a
// true descendant even if ids are reused meanwhile. Processes that are
// orphaned already (their parent ended) cannot be told from strangers and
// are not included.
std::vector<UniqueFd> openDescendants(const ProcessTree& tree, pid_t root, int rootFd);
std::vector<UniqueFd> openDescendants(pid_t root, int rootFd);

} // namespace dos
