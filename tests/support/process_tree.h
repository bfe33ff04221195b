// Ending a process together with everything it started, so that a test that
// stops half-way leaves nothing running behind it: an interpreter busy in a
// loop, or a helper of the test's own waiting on a FIFO nobody opens.
// Needs qv_dos.
#pragma once

#include "dos/pidfd.h"
#include "dos/process_tree.h"

#include <csignal>
#include <sys/types.h>
#include <vector>

namespace qvtest {

// Kills root and every process below it. Each is named by a process
// descriptor, so no stranger that took a number meanwhile is hit; all are
// stopped first, round after round, so that none starts another unseen; and
// children go before their parents.
inline void killTree(pid_t root) {
    dos::UniqueFd rootFd(dos::pidfdOpen(root));
    if (!rootFd.valid())
        return;
    dos::pidfdSignal(rootFd.get(), SIGSTOP);
    std::vector<dos::UniqueFd> tree;
    for (int round = 0; round < 20; ++round) {
        std::vector<dos::UniqueFd> now = dos::openDescendants(root, rootFd.get());
        for (const dos::UniqueFd& fd : now)
            dos::pidfdSignal(fd.get(), SIGSTOP);
        bool grew = now.size() > tree.size();
        tree = std::move(now);
        if (!grew)
            break;
    }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        dos::pidfdSignal(it->get(), SIGKILL);
    dos::pidfdSignal(rootFd.get(), SIGKILL);
}

} // namespace qvtest
