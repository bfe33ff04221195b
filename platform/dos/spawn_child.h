// Starting a child process that cannot outlive this one.
#pragma once

#include <string>
#include <sys/types.h>

namespace dos {

// Starts path in a process group of its own, with default signal handling,
// an empty signal mask and only descriptors 0, 1 and 2, and a parent-death
// signal (SIGKILL): if this process dies, even by SIGKILL, the child dies
// too. Returns 0, or the errno of the failed fork or exec.
int spawnChild(const std::string& path, char* const argv[], char* const envp[], pid_t& pid);

} // namespace dos
