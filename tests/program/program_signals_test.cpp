// However the program ends, nothing the interpreter started outlives it:
// not on a signal, not when it is killed outright (the interpreter at
// least), and not a process that detached itself from the interpreter.
#include "program_harness.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using qvtest::Program;
using qvtest::running;

namespace {

// Starts a background child and a detached one (a double fork into a
// session of its own, handed to init or a subreaper once its parent ends),
// writes the three process ids, then records its input.
const char* kSpawner = "#!/bin/sh\nd=$(dirname \"$0\")\n"
                       "sleep 300 & echo $! > \"$d/child.pid\"\n"
                       "( setsid sleep 300 & echo $! > \"$d/detached.pid\" )\n"
                       "echo $$ > \"$d/interp.pid\"\n"
                       "exec cat > \"$d/received.bin\"\n";

struct Pids {
    pid_t interp = 0, child = 0, detached = 0;
};

Pids startedProcesses(Program& p) {
    Pids pids;
    auto read = [&](const char* name) {
        pid_t pid = 0;
        std::ifstream(p.dir() + "/" + name) >> pid;
        return pid;
    };
    // The interpreter writes its own id last.
    EXPECT_TRUE(p.waitUntil([&] { return read("interp.pid") > 0; }));
    pids = {read("interp.pid"), read("child.pid"), read("detached.pid")};
    EXPECT_TRUE(running(pids.interp) && running(pids.child) && running(pids.detached));
    return pids;
}

void expectEnded(Program& p, pid_t pid, const char* what) {
    EXPECT_TRUE(p.waitUntil([&] { return !running(pid); }))
        << what << " " << pid << " outlived the program";
    if (running(pid))
        ::kill(pid, SIGKILL);
}

class ProgramSignal : public ::testing::TestWithParam<int> {};

TEST_P(ProgramSignal, EndsTheInterpreterTreeThenDiesOfTheSignal) {
    // The interrupt link's files in a folder of the test's.
    qvtest::ScratchDir tmp;
    Program p(kSpawner, {}, {"XDG_RUNTIME_DIR=", "TMPDIR=" + tmp.path().string()});
    ASSERT_NE(p.frame(), 0u);
    Pids pids = startedProcesses(p);
    const std::string link = tmp.path().string() + "/quorvex-" + std::to_string(getuid()) +
                             "/quorvex-" + std::to_string(p.pid());
    ASSERT_TRUE(p.waitUntil([&] { return std::filesystem::exists(link + "/interrupt"); }))
        << "no link at " << link;
    ::kill(p.pid(), GetParam());
    auto status = p.waitStatus();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam()) << "status " << *status;
    expectEnded(p, pids.interp, "the interpreter");
    expectEnded(p, pids.child, "its child");
    expectEnded(p, pids.detached, "its detached child");
    EXPECT_FALSE(std::filesystem::exists(link)) << link << " was left behind";
}

// The processes started as the file at path (a link: its own name).
std::vector<pid_t> runningFrom(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::canonical(fs::path(path).parent_path(), ec);
    const fs::path name = fs::path(path).filename();
    std::vector<pid_t> found;
    for (auto& e : std::filesystem::directory_iterator("/proc")) {
        pid_t pid = static_cast<pid_t>(std::atol(e.path().filename().c_str()));
        std::string argv0;
        if (pid <= 0 || !std::getline(std::ifstream(e.path() / "cmdline"), argv0, '\0'))
            continue;
        if (fs::path(argv0).filename() != name ||
            fs::canonical(fs::path(argv0).parent_path(), ec) != folder || !running(pid))
            continue;
        found.push_back(pid);
    }
    return found;
}

// A tree that keeps detaching while it is killed: every round a new session
// whose leader starts a sleeper and ends at once, so the sleeper is handed
// to us. None may outlive the program. The rounds are bounded, and end with
// the test's folder, so that a program that fails to end them cannot fill
// the machine with processes.
TEST_P(ProgramSignal, EndsATreeThatKeepsDetaching) {
    Program p("#!/bin/sh\nd=$(dirname \"$0\")\n"
              "ln -s \"$(command -v sleep)\" \"$d/sleeper\"\n"
              "( n=0; while [ $n -lt 5000 ] && [ -d \"$d\" ]; do\n"
              "    setsid sh -c '\"$0\" 1010 &' \"$d/sleeper\"; n=$((n + 1)); done ) &\n"
              "echo $$ > \"$d/interp.pid\"\n"
              "exec cat > \"$d/received.bin\"\n");
    ASSERT_NE(p.frame(), 0u);
    const std::string sleeper = p.dir() + "/sleeper";
    // Whatever fails below, no sleeper stays behind the test.
    struct KillLeftovers {
        const std::string& path;
        ~KillLeftovers() {
            for (pid_t pid : runningFrom(path))
                ::kill(pid, SIGKILL);
        }
    } leftovers{sleeper};
    ASSERT_TRUE(p.waitUntil([&] {
        return std::filesystem::exists(sleeper) && runningFrom(sleeper).size() >= 30;
    })) << runningFrom(sleeper).size()
        << " sleepers started";
    ::kill(p.pid(), GetParam());
    ASSERT_TRUE(p.waitStatus().has_value());
    EXPECT_TRUE(p.waitUntil([&] { return runningFrom(sleeper).empty(); }))
        << runningFrom(sleeper).size() << " sleepers outlived the program";
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST(ProgramKilled, TheInterpreterDoesNotOutliveIt) {
    // Busy, not reading: the end of its input would not stop it.
    Program p("#!/bin/sh\necho $$ > \"$(dirname \"$0\")/interp.pid\"\nexec sleep 300\n");
    ASSERT_NE(p.frame(), 0u);
    pid_t interp = 0;
    ASSERT_TRUE(p.waitUntil([&] {
        std::ifstream(p.dir() + "/interp.pid") >> interp;
        return interp > 0;
    }));
    ::kill(p.pid(), SIGKILL);
    ASSERT_TRUE(p.waitStatus().has_value());
    expectEnded(p, interp, "the interpreter");
}

TEST(ProgramEnd, ADetachedChildEndsWithAConfirmedClose) {
    Program p(kSpawner);
    ASSERT_NE(p.frame(), 0u);
    Pids pids = startedProcesses(p);
    p.must("key f4 tap alt");
    ASSERT_NE(p.waitForBox("Really want"), 0u);
    p.mayEnd("key y tap");
    EXPECT_EQ(p.waitExit(), 1);
    expectEnded(p, pids.child, "the child");
    expectEnded(p, pids.detached, "the detached child");
}

TEST(ProgramEnd, ADetachedChildEndsWhenTheInterpreterHasEnded) {
    // The interpreter leaves a detached child behind and ends at once.
    Program p("#!/bin/sh\nd=$(dirname \"$0\")\n"
              "( setsid sleep 300 & echo $! > \"$d/detached.pid\" )\n"
              "echo $$ > \"$d/interp.pid\"\n");
    pid_t detached = 0;
    ASSERT_TRUE(p.waitUntil([&] {
        std::ifstream(p.dir() + "/detached.pid") >> detached;
        return detached > 0;
    }));
    ASSERT_NE(p.waitForBox("Tcl interpreter exited"), 0u);
    p.mayEnd("key enter tap");
    EXPECT_EQ(p.waitExit(), 1);
    expectEnded(p, detached, "the detached child");
}

} // namespace
