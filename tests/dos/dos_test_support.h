// Shared helpers of the control-program tests: starting the child helper
// with chosen standard handles, reading pipes, watching processes.
#pragma once

#include "crt.h"
#include "doscalls.h"

#include "base/path_search.h"
#include "dos/pidfd.h"
#include "wait_until.h"
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace qvtest {

// Name of the child helper, built next to the test programs.
inline const char* helperName() {
    return "qv_dos_child";
}

inline std::string ownDirectory() {
    return base::ownFolder();
}

// "name NUL parameters NUL NUL".
inline std::string argBlock(const std::string& name, const std::string& params) {
    std::string block = name;
    block += '\0';
    block += params;
    block += '\0';
    block += '\0';
    return block;
}

class Pipe {
public:
    explicit Pipe(ULONG size = 4096) { DosCreatePipe(&read, &write, size); }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void closeRead() {
        if (read != 0)
            ::close(static_cast<int>(read));
        read = 0;
    }
    void closeWrite() {
        if (write != 0)
            ::close(static_cast<int>(write));
        write = 0;
    }
    HFILE read = 0;
    HFILE write = 0;
};

// Puts fd on the standard handle target for the lifetime of the object, the
// way the program redirects its own handles before it starts a child.
class StdRedirect {
public:
    StdRedirect(int target, int fd) : target_(target) {
        saved_ = ::fcntl(target, F_DUPFD_CLOEXEC, 10);
        crt::dup2(static_cast<HFILE>(fd), static_cast<HFILE>(target));
    }
    ~StdRedirect() {
        ::dup2(saved_, target_);
        ::close(saved_);
    }
    StdRedirect(const StdRedirect&) = delete;
    StdRedirect& operator=(const StdRedirect&) = delete;

private:
    int target_;
    int saved_;
};

struct Launch {
    APIRET rc = 0;
    PID pid = 0;
    std::string failName;
};

// Starts name with params; its standard output goes to out when given.
inline Launch launch(const std::string& name, const std::string& params, int out = -1,
                     ULONG flags = EXEC_ASYNC, PCSZ env = nullptr) {
    std::string block = argBlock(name, params);
    char fail[99] = "untouched";
    RESULTCODES res{};
    Launch l;
    if (out >= 0) {
        StdRedirect r(1, out);
        l.rc = DosExecPgm(fail, sizeof fail, flags, block.c_str(), env, &res, name.c_str());
    } else {
        l.rc = DosExecPgm(fail, sizeof fail, flags, block.c_str(), env, &res, name.c_str());
    }
    l.pid = res.codeTerminate;
    l.failName = fail;
    return l;
}

// Everything until end of file, through crt::read.
inline std::string readAll(HFILE fd) {
    std::string out;
    char buf[999];
    for (;;) {
        int n = crt::read(fd, buf, sizeof buf);
        if (n <= 0)
            return out;
        out.append(buf, static_cast<std::size_t>(n));
    }
}

// Runs the helper with params and returns what it wrote to standard output.
inline std::string outputOf(const std::string& name, const std::string& params,
                            APIRET* rc = nullptr, PCSZ env = nullptr) {
    Pipe p;
    Launch l = launch(name, params, static_cast<int>(p.write), EXEC_ASYNC, env);
    if (rc != nullptr)
        *rc = l.rc;
    p.closeWrite();
    return l.rc == NO_ERROR ? readAll(p.read) : std::string{};
}

// Collects the ends of children that earlier tests in this process left
// behind (all of them end by themselves), so that a test starts with none.
inline void drainChildren() {
    RESULTCODES res;
    PID pid;
    while (DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &res, &pid, 0) == NO_ERROR) {
    }
}

inline bool hasEnded(int pidfd, int timeoutMs) {
    pollfd p{pidfd, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) == 1;
}

inline int patienceMs() {
    return static_cast<int>(std::chrono::milliseconds(kPatience).count());
}

} // namespace qvtest
