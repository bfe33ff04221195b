#include "child_guard.h"

#include "child_table.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/prctl.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace dos {

namespace {

int signalPipe[2] = {-1, -1};
pid_t armedIn = 0;

struct DeathHandlers {
    std::mutex lock;
    std::vector<void (*)()> fns;
};

DeathHandlers& deathHandlers() {
    static DeathHandlers* h = new DeathHandlers; // outlives the exit handlers
    return *h;
}

// Only hands the signal on: the work is done on the guard thread.
void onSignal(int sig) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] auto n = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

void endEveryChild() {
    // A forked copy of this process that calls exit() has no children of
    // ours to end, only the table it inherited.
    if (::getpid() == armedIn)
        ChildTable::instance().killAll();
}

[[noreturn]] void dieOf(int sig) {
    endEveryChild();
    {
        DeathHandlers& h = deathHandlers();
        std::lock_guard<std::mutex> g(h.lock);
        for (auto fn : h.fns)
            fn();
    }
    // Dying of the signal itself tells our own parent why we ended.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    ::sigaction(sig, &dfl, nullptr);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    ::kill(::getpid(), sig);
    ::_exit(128 + sig);
}

// Orphans handed to us are reaped every second: a SIGCHLD handler would
// interrupt every other thread's waits with EINTR.
void guardLoop() {
    for (;;) {
        pollfd p{signalPipe[0], POLLIN, 0};
        int ready = ::poll(&p, 1, 1000);
        if (ready < 0 && errno != EINTR)
            return;
        if (ready <= 0) {
            ChildTable::instance().reapOrphans();
            continue;
        }
        unsigned char byte = 0;
        if (::read(signalPipe[0], &byte, 1) == 1)
            dieOf(byte);
    }
}

void arm() {
    armedIn = ::getpid();
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    if (::pipe2(signalPipe, O_CLOEXEC) != 0)
        return;
    ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
    try {
        std::thread([] {
            sigset_t all;
            sigfillset(&all);
            ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
            guardLoop();
        }).detach();
    } catch (const std::system_error&) {
        return;
    }
    ChildTable::instance(); // made before the exit handler, so it is still there
    std::atexit(endEveryChild);
    struct sigaction act {};
    act.sa_handler = onSignal;
    act.sa_flags = SA_RESTART;
    sigemptyset(&act.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        // A signal we were started to ignore (nohup, a background job)
        // stays ignored.
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        ::sigaction(sig, &act, nullptr);
    }
}

} // namespace

void armChildGuards() {
    static std::once_flag once;
    std::call_once(once, arm);
}

void atSignalDeath(void (*fn)()) {
    DeathHandlers& h = deathHandlers();
    std::lock_guard<std::mutex> g(h.lock);
    h.fns.push_back(fn);
}

} // namespace dos
