// A trace of the window system and control-program calls a program makes,
// for tests that check the order of its steps and the arguments of its
// boxes. With PM_TRACE=<file> (and the test hooks armed) every call below
// appends one line to the file:
//
//   <thread> <indent><call> <arguments>[ = <result>]
//
// thread is "main" for the process's first thread, "t<id>" for a thread
// started by _beginthread (the id it returned) and "other" for the rest;
// the indent is two blanks for each traced call the line is made inside.
// Calls that others are made inside (sends, positions, boxes, destruction)
// are written as they begin, without a result; the others as they return.
//
// The calls are taken over at link time (ld --wrap=<symbol>, see
// CMakeLists.txt) and only in the test build of the program: the installed
// program has none of this. Each wrapper's symbol is the compiler's name of
// the call it takes over; a name that no longer matches its declaration
// fails the link.
#include "base/fault_injection.h"
#include "crt.h"
#include "dos/thread_registry.h"
#include "doscalls.h"
#include "pmwin.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

#define TRACED(result, symbol, params)                                                             \
    extern "C" result __real_##symbol params;                                                      \
    extern "C" result __wrap_##symbol params

namespace {

int traceFile() {
    static const int fd = [] {
        const char* path = std::getenv("PM_TRACE");
        if (!base::testHooksArmed() || path == nullptr || *path == '\0')
            return -1;
        return ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    }();
    return fd;
}

thread_local int depth = 0;

// The calls a line is made inside, for its indent.
class Nested {
public:
    Nested() { ++depth; }
    ~Nested() { --depth; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;
};

std::string threadName() {
    if (::syscall(SYS_gettid) == ::getpid())
        return "main";
    if (TID tid = dos::currentThreadId())
        return "t" + std::to_string(tid);
    return "other";
}

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return std::string(buf, n < 0 ? 0 : std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1));
}

// A text argument in double quotes, with quotes, backslashes and control
// bytes escaped; a predefined class (0xFFFF00nn) as #nn; NULL as "-".
std::string text(PCSZ psz) {
    auto bits = reinterpret_cast<std::uintptr_t>(psz);
    if (psz == nullptr)
        return "-";
    if ((bits >> 16) == 0xFFFF)
        return "#" + std::to_string(bits & 0xFFFF);
    std::string out = "\"";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(psz); *p; ++p) {
        if (*p == '"' || *p == '\\')
            out += '\\';
        if (*p < 0x20)
            out += format("\\x%02x", *p);
        else
            out += static_cast<char>(*p);
    }
    return out + "\"";
}

std::string pointer(const void* p) {
    return format("%#jx", static_cast<std::uintmax_t>(reinterpret_cast<std::uintptr_t>(p)));
}

bool tracing() {
    return traceFile() >= 0;
}

// One line in one write, so that the lines of several threads never mix.
void trace(const std::string& call) {
    int fd = traceFile();
    std::string line =
        threadName() + " " + std::string(static_cast<size_t>(depth) * 2, ' ') + call + "\n";
    ssize_t ignored = ::write(fd, line.data(), line.size());
    (void)ignored;
}

} // namespace

// The window system.

TRACED(HAB, _Z13WinInitializej, (ULONG fl)) {
    HAB hab = __real__Z13WinInitializej(fl);
    if (tracing())
        trace(format("WinInitialize %u = %u", fl, hab));
    return hab;
}

TRACED(HMQ, _Z17WinCreateMsgQueueji, (HAB hab, LONG cmsg)) {
    HMQ hmq = __real__Z17WinCreateMsgQueueji(hab, cmsg);
    if (tracing())
        trace(format("WinCreateMsgQueue %u %d = %u", hab, cmsg, hmq));
    return hmq;
}

TRACED(LONG, _Z16WinQuerySysValueji, (HWND hwnd, LONG sv)) {
    LONG value = __real__Z16WinQuerySysValueji(hwnd, sv);
    if (tracing())
        trace(format("WinQuerySysValue %u %d = %d", hwnd, sv, value));
    return value;
}

TRACED(HWND, _Z18WinCreateStdWindowjjPjPKcS1_jjjS_,
       (HWND parent, ULONG style, PULONG pfl, PCSZ cls, PCSZ title, ULONG clientStyle, HMODULE mod,
        ULONG id, PHWND client)) {
    ULONG fl = pfl ? *pfl : 0;
    HWND hwnd;
    {
        Nested inside;
        hwnd = __real__Z18WinCreateStdWindowjjPjPKcS1_jjjS_(parent, style, pfl, cls, title,
                                                            clientStyle, mod, id, client);
    }
    if (tracing())
        trace(format("WinCreateStdWindow %u %#x %#x ", parent, style, fl) + text(cls) + " " +
              text(title) + format(" %#x %u %u = %u", clientStyle, mod, id, hwnd));
    return hwnd;
}

TRACED(PFNWP, _Z17WinSubclassWindowjPFPvjjS_S_E, (HWND hwnd, PFNWP proc)) {
    PFNWP old = __real__Z17WinSubclassWindowjPFPvjjS_S_E(hwnd, proc);
    if (tracing())
        trace(format("WinSubclassWindow %u ", hwnd) + pointer(reinterpret_cast<void*>(proc)) +
              " = " + pointer(reinterpret_cast<void*>(old)));
    return old;
}

TRACED(HWND, _Z15WinCreateWindowjPKcS0_jiiiijjjPvS1_,
       (HWND parent, PCSZ cls, PCSZ name, ULONG style, LONG x, LONG y, LONG cx, LONG cy, HWND owner,
        HWND behind, ULONG id, PVOID ctlData, PVOID presParams)) {
    HWND hwnd;
    {
        Nested inside;
        hwnd = __real__Z15WinCreateWindowjPKcS0_jiiiijjjPvS1_(
            parent, cls, name, style, x, y, cx, cy, owner, behind, id, ctlData, presParams);
    }
    if (tracing())
        trace(format("WinCreateWindow %u ", parent) + text(cls) + " " + text(name) +
              format(" %#x %d %d %d %d %u %u %u ", style, x, y, cx, cy, owner, behind, id) +
              pointer(ctlData) + " " + pointer(presParams) + format(" = %u", hwnd));
    return hwnd;
}

TRACED(MRESULT, _Z10WinSendMsgjjPvS_, (HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)) {
    if (tracing())
        trace(format("WinSendMsg %u %#x ", hwnd, msg) + pointer(mp1) + " " + pointer(mp2));
    Nested inside;
    return __real__Z10WinSendMsgjjPvS_(hwnd, msg, mp1, mp2);
}

TRACED(BOOL, _Z10WinPostMsgjjPvS_, (HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)) {
    BOOL posted = __real__Z10WinPostMsgjjPvS_(hwnd, msg, mp1, mp2);
    if (tracing())
        trace(format("WinPostMsg %u %#x ", hwnd, msg) + pointer(mp1) + " " + pointer(mp2) +
              format(" = %d", posted));
    return posted;
}

TRACED(BOOL, _Z15WinSetWindowPosjjiiiij,
       (HWND hwnd, HWND behind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl)) {
    if (tracing())
        trace(format("WinSetWindowPos %u %u %d %d %d %d %#x", hwnd, behind, x, y, cx, cy, fl));
    Nested inside;
    return __real__Z15WinSetWindowPosjjiiiij(hwnd, behind, x, y, cx, cy, fl);
}

// Only the end of a message loop: every message taken would drown the rest.
TRACED(BOOL, _Z9WinGetMsgjP5_QMSGjjj, (HAB hab, PQMSG pqmsg, HWND hwnd, ULONG first, ULONG last)) {
    BOOL got = __real__Z9WinGetMsgjP5_QMSGjjj(hab, pqmsg, hwnd, first, last);
    if (!got)
        trace(format("WinGetMsg %u %u %u %u = 0", hab, hwnd, first, last));
    return got;
}

TRACED(BOOL, _Z16WinDestroyWindowj, (HWND hwnd)) {
    if (tracing())
        trace(format("WinDestroyWindow %u", hwnd));
    Nested inside;
    return __real__Z16WinDestroyWindowj(hwnd);
}

TRACED(BOOL, _Z18WinDestroyMsgQueuej, (HMQ hmq)) {
    BOOL done = __real__Z18WinDestroyMsgQueuej(hmq);
    if (tracing())
        trace(format("WinDestroyMsgQueue %u = %d", hmq, done));
    return done;
}

TRACED(BOOL, _Z12WinTerminatej, (HAB hab)) {
    BOOL done = __real__Z12WinTerminatej(hab);
    if (tracing())
        trace(format("WinTerminate %u = %d", hab, done));
    return done;
}

TRACED(ULONG, _Z13WinMessageBoxjjPKcS0_jj,
       (HWND parent, HWND owner, PCSZ text_, PCSZ caption, ULONG id, ULONG style)) {
    if (tracing())
        trace(format("WinMessageBox %u %u ", parent, owner) + text(text_) + " " + text(caption) +
              format(" %u %#x", id, style));
    Nested inside;
    return __real__Z13WinMessageBoxjjPKcS0_jj(parent, owner, text_, caption, id, style);
}

// The control program and the C runtime.

TRACED(APIRET, _Z13DosCreatePipePjS_j, (PHFILE phRead, PHFILE phWrite, ULONG cb)) {
    APIRET rc = __real__Z13DosCreatePipePjS_j(phRead, phWrite, cb);
    if (tracing())
        trace(format("DosCreatePipe %u = %u %u %u", cb, rc, phRead ? *phRead : 0,
                     phWrite ? *phWrite : 0));
    return rc;
}

TRACED(int, _ZN3crt4dup2Ejj, (HFILE source, HFILE target)) {
    int rc = __real__ZN3crt4dup2Ejj(source, target);
    if (tracing())
        trace(format("dup2 %u %u = %d", source, target, rc));
    return rc;
}

TRACED(APIRET, _Z17DosCreateEventSemPKcPjjj, (PCSZ name, PHEV phev, ULONG attr, BOOL32 state)) {
    APIRET rc = __real__Z17DosCreateEventSemPKcPjjj(name, phev, attr, state);
    if (tracing())
        trace("DosCreateEventSem " + text(name) +
              format(" %u %u = %u %u", attr, state, rc, rc == NO_ERROR && phev ? *phev : 0));
    return rc;
}

TRACED(APIRET, _Z15DosWaitEventSemjj, (HEV hev, ULONG timeout)) {
    APIRET rc = __real__Z15DosWaitEventSemjj(hev, timeout);
    if (tracing())
        trace(format("DosWaitEventSem %u %#x = %u", hev, timeout, rc));
    return rc;
}

TRACED(APIRET, _Z16DosResetEventSemjPj, (HEV hev, PULONG count)) {
    APIRET rc = __real__Z16DosResetEventSemjPj(hev, count);
    if (tracing())
        trace(format("DosResetEventSem %u = %u", hev, rc));
    return rc;
}

TRACED(APIRET, _Z15DosPostEventSemj, (HEV hev)) {
    APIRET rc = __real__Z15DosPostEventSemj(hev);
    if (tracing())
        trace(format("DosPostEventSem %u = %u", hev, rc));
    return rc;
}

TRACED(APIRET, _Z16DosCloseEventSemj, (HEV hev)) {
    APIRET rc = __real__Z16DosCloseEventSemj(hev);
    if (tracing())
        trace(format("DosCloseEventSem %u = %u", hev, rc));
    return rc;
}

TRACED(APIRET, _Z10DosExecPgmPcijPKcS1_P12_RESULTCODESS1_,
       (PCHAR failName, LONG cbFailName, ULONG flags, PCSZ args, PCSZ env, PRESULTCODES res,
        PCSZ name)) {
    APIRET rc = __real__Z10DosExecPgmPcijPKcS1_P12_RESULTCODESS1_(failName, cbFailName, flags, args,
                                                                  env, res, name);
    // The argument block: the program's name, then its parameter string.
    std::string argBlock = text(args);
    if (args != nullptr)
        argBlock += " " + text(args + std::char_traits<char>::length(args) + 1);
    if (tracing())
        trace(format("DosExecPgm %d %u ", cbFailName, flags) + argBlock + " " + text(env) + " " +
              text(name) + format(" = %u %u", rc, rc == NO_ERROR && res ? res->codeTerminate : 0));
    return rc;
}

TRACED(APIRET, _Z14DosKillProcessjj, (ULONG action, PID pid)) {
    APIRET rc = __real__Z14DosKillProcessjj(action, pid);
    if (tracing())
        trace(format("DosKillProcess %u %u = %u", action, pid, rc));
    return rc;
}

TRACED(APIRET, _Z13DosKillThreadj, (TID tid)) {
    APIRET rc = __real__Z13DosKillThreadj(tid);
    if (tracing())
        trace(format("DosKillThread %u = %u", tid, rc));
    return rc;
}

TRACED(int, _ZN3crt12_beginthreadEPFvPvES0_jS0_,
       (void (*start)(void*), void* stack, unsigned int stackSize, void* arg)) {
    int tid = __real__ZN3crt12_beginthreadEPFvPvES0_jS0_(start, stack, stackSize, arg);
    if (tracing())
        trace(format("_beginthread %u = %d", stackSize, tid));
    return tid;
}

TRACED(int, _ZN3crt4waitEPi, (int* status)) {
    int pid = __real__ZN3crt4waitEPi(status);
    if (tracing())
        trace(format("wait = %d", pid));
    return pid;
}
