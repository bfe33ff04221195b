// Closing the whole program: every way of asking for it goes through the one
// confirmation, and a confirmed close stops the interpreter, then stops it
// again as the frame is destroyed.
#include "call_trace.h"
#include "program_harness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using qvtest::Program;
using qvtest::TracedCall;

namespace {

const char* kRecorder = "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/interp.pid\"\n"
                        "exec cat > \"$(dirname \"$0\")/received.bin\"\n";

struct Way {
    const char* name;
    std::vector<std::string> commands; // %f: the frame
};

// Alt+F4 and File, Exit give the Exit command; the desktop's close button
// and window menu give the system command Close.
const Way kWays[] = {
    {"Alt+F4", {"key f4 tap alt"}},
    {"File, Exit", {"key f tap alt", "key x tap"}},
    {"the desktop's Close", {"close %f"}},
};

void ask(Program& p, const Way& way) {
    for (std::string c : way.commands) {
        if (auto at = c.find("%f"); at != std::string::npos)
            c.replace(at, 2, std::to_string(p.frame()));
        p.must(c);
    }
}

pid_t interpreterOf(Program& p) {
    pid_t pid = 0;
    p.waitUntil([&] {
        std::ifstream(p.dir() + "/interp.pid") >> pid;
        return pid > 0;
    });
    return pid;
}

std::vector<TracedCall> traced(Program& p, const std::vector<std::string>& names) {
    return qvtest::selectCalls(qvtest::parseTrace(p.readFile("trace.txt")),
                               [&](const TracedCall& c) {
                                   for (auto& n : names)
                                       if (c.name() == n && c.thread == "main")
                                           return true;
                                   return false;
                               });
}

TEST(ProgramClose, EveryWayAsksTheSameQuestionAndNoStopsNothing) {
    Program p(kRecorder, {}, {qvtest::kTraceCalls});
    ASSERT_NE(p.frame(), 0u);
    const pid_t interp = interpreterOf(p);
    ASSERT_GT(interp, 0);
    const std::string frame = std::to_string(p.frame());
    size_t asked = 0;
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        ask(p, way);
        ASSERT_NE(p.waitForBox("Really want to close Quorvex ?"), 0u);
        auto boxes = traced(p, {"WinMessageBox"});
        ASSERT_EQ(boxes.size(), asked + 1);
        EXPECT_EQ(boxes.back().call,
                  "WinMessageBox 1 " + frame +
                      " \"Really want to close Quorvex ?\" \"Quorvex/2\" 0 0x14");
        ++asked;
        p.must("key n tap");
        ASSERT_TRUE(p.waitUntil([&] { return p.findBox("Really want", false) == 0; }));
        ASSERT_TRUE(p.waitForFrameActive());
        EXPECT_TRUE(traced(p, {"DosKillProcess", "DosKillThread"}).empty());
        EXPECT_TRUE(qvtest::running(interp));
    }
    p.submit("still running");
    ASSERT_TRUE(p.waitUntil([&] { return p.readFile("received.bin") == "still running\r\n"; }))
        << p.readFile("received.bin");
}

TEST(ProgramClose, YesStopsTheInterpreterAndTheFrameStopsItAgain) {
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        Program p(kRecorder, {}, {qvtest::kTraceCalls});
        ASSERT_NE(p.frame(), 0u);
        const pid_t interp = interpreterOf(p);
        ASSERT_GT(interp, 0);
        ask(p, way);
        ASSERT_NE(p.waitForBox("Really want to close Quorvex ?"), 0u);
        p.mayEnd("key y tap");
        EXPECT_EQ(p.waitExit(), 1);

        // The same stops twice: after Yes, and as the frame is destroyed;
        // what either finds gone (the exit watcher may have seen the
        // interpreter's end and ended) changes nothing.
        qvtest::Bindings bound;
        std::string differs = qvtest::matchCalls(
            traced(p, {"DosExecPgm", "_beginthread"}),
            {"...", "DosExecPgm $_ $_ $_ $_ $_ $_ = 0 $pid", "_beginthread 4096 = $watcher",
             "_beginthread 8192 = $pump", "_beginthread 8192 = $writer"},
            bound);
        ASSERT_TRUE(differs.empty()) << differs;
        EXPECT_EQ(bound["$pid"], std::to_string(interp));
        // Wherever they are made (a close may be sent from a command); the
        // box's own windows are not the frame.
        auto stops = qvtest::selectCalls(
            traced(p, {"WinMessageBox", "DosKillProcess", "DosKillThread", "WinDestroyWindow"}),
            [](const TracedCall& c) { return c.name() != "WinDestroyWindow" || c.depth == 0; });
        for (auto& s : stops)
            s.depth = 0;
        differs = qvtest::matchCalls(
            stops,
            {"WinMessageBox 1 $frame \"Really want to close Quorvex ?\" \"Quorvex/2\" 0 0x14",
             "DosKillProcess 0 $pid = 0", "DosKillThread $watcher = $_", "DosKillThread $pump = 0",
             "DosKillThread $writer = 0", "WinDestroyWindow $frame", "DosKillProcess 0 $pid = $_",
             "DosKillThread $watcher = $_", "DosKillThread $pump = $_",
             "DosKillThread $writer = $_"},
            bound);
        EXPECT_TRUE(differs.empty()) << differs;
        EXPECT_TRUE(p.waitUntil([&] { return !qvtest::running(interp); }));
    }
}

} // namespace
