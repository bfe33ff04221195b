// Start-up and shutdown of the whole program as the window system and the
// control program see them: the order of its steps and of its teardown, the
// frame's show state from its creation on, and the two child controls with
// their layout.
#include "call_trace.h"
#include "program_harness.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

using qvtest::Bindings;
using qvtest::Program;
using qvtest::TracedCall;

namespace {

// Ends at once: the program says so and closes after one key.
const char* kEndsAtOnce = "#!/bin/sh\nexit 0\n";
// Says nothing and reads all it gets.
const char* kSilent = "#!/bin/sh\nexec cat > /dev/null\n";
// Says it is ready, then reads all it gets.
const char* kReady = "#!/bin/sh\nprintf 'ready\\n'\nexec cat > /dev/null\n";

std::string valueOf(const TracedCall& c) {
    return c.call.substr(c.call.rfind(' ') + 1);
}

// The first call on the main thread, outside any other, named name.
std::string resultOfFirst(const std::vector<TracedCall>& calls, const std::string& name) {
    for (const TracedCall& c : calls)
        if (c.thread == "main" && c.depth == 0 && c.name() == name)
            return valueOf(c);
    return "";
}

// The steps of start-up and teardown among everything the main thread calls:
// what the program itself calls (outside any other call) for them, the
// child controls made inside WM_SHELLINIT and the stops of the interpreter
// wherever they are made.
std::vector<TracedCall> mainThreadSteps(const std::vector<TracedCall>& calls) {
    const std::string frame = resultOfFirst(calls, "WinCreateStdWindow");
    // The entry field is the first one made on the frame, inside
    // WM_SHELLINIT; the console may make others later.
    std::string entry;
    for (const TracedCall& c : calls) {
        if (c.name() == "WinCreateWindow" && c.arg(0) == frame && c.arg(1) == "#6") {
            entry = valueOf(c);
            break;
        }
    }
    static const char* const steps[] = {
        "WinInitialize",      "WinCreateMsgQueue",  "WinQuerySysValue",
        "WinCreateStdWindow", "DosCreatePipe",      "dup2",
        "DosCreateEventSem",  "DosExecPgm",         "_beginthread",
        "DosWaitEventSem",    "DosResetEventSem",   "DosCloseEventSem",
        "WinGetMsg",          "WinDestroyMsgQueue", "WinTerminate"};
    return qvtest::selectCalls(calls, [&](const TracedCall& c) {
        if (c.thread != "main")
            return false;
        const std::string name = c.name();
        if (name == "DosKillProcess" || name == "DosKillThread")
            return true;
        if (name == "WinCreateWindow")
            return c.depth == 1 && c.arg(0) == frame && (c.arg(1) == "#6" || c.arg(1) == "#10");
        if (name == "WinSendMsg")
            return (c.arg(0) == frame && c.arg(1) == "0x1000") ||
                   (c.arg(0) == entry && c.arg(1) == "0x143");
        if (c.depth != 0)
            return false;
        if (name == "WinSubclassWindow" || name == "WinSetWindowPos" || name == "WinDestroyWindow")
            return c.arg(0) == frame;
        for (const char* s : steps)
            if (name == s)
                return true;
        return false;
    });
}

std::vector<std::string> startUpAndTeardown(const std::string& showFlag) {
    return {
        "WinInitialize 0 = $hab",
        "WinCreateMsgQueue $hab 0 = $hmq",
        "WinQuerySysValue 1 4 = $_",
        "WinQuerySysValue 1 5 = $_",
        "WinQuerySysValue 1 30 = $_",
        "WinQuerySysValue 1 35 = $_",
        "WinCreateStdWindow 1 0x38000000 0xcc3f - \"Quorvex/2 1.0\" 0 0 1 = $frame",
        "WinSubclassWindow $frame $frameProc = $standardProc",
        "WinSendMsg $frame 0x1000 $standardProc 0",
        "  WinCreateWindow $frame #6 \"\" 0x8800000c 0 0 10 10 $frame 3 1 0 0 = $entry",
        "  WinCreateWindow $frame #10 \"\" 0x8800001e 0 0 10 10 $frame 3 1 0 0 = $pane",
        "  WinSendMsg $entry 0x143 0x12c 0",
        // The console installs itself here (its procedures over the
        // controls' and the frame's), beyond these steps.
        "...",
        "WinSetWindowPos $frame 0 0 0 0 0 " + showFlag,
        "DosCreatePipe 4096 = 0 $cmdRead $cmdWrite",
        "dup2 $cmdRead 0 = 0",
        "DosCreatePipe 65536 = 0 $outRead $outWrite",
        "dup2 $outWrite 1 = 0",
        "dup2 $outWrite 2 = 0",
        "DosCreateEventSem - 0 0 = 0 $started",
        "DosExecPgm 99 1 \"tclsh.exe\" \"\" - \"tclsh.exe\" = 0 $pid",
        "_beginthread 4096 = $watcher",
        "DosWaitEventSem $started 0xffffffff = 0",
        "DosResetEventSem $started = 0",
        "_beginthread 8192 = $pump",
        "DosWaitEventSem $started 0xffffffff = 0",
        "DosCloseEventSem $started = 0",
        // The command writer, by which a full command pipe never stops the
        // window.
        "DosCreateEventSem - 0 0 = 0 $_",
        "_beginthread 8192 = $writer",
        "WinGetMsg $hab 0 0 0 = 0",
        "WinDestroyWindow $frame",
        "  DosKillProcess 0 $pid = $_",
        "  DosKillThread $watcher = $_",
        "  DosKillThread $pump = $_",
        "  DosKillThread $writer = $_",
        "WinDestroyMsgQueue $hmq = 1",
        "WinTerminate $hab = 1",
    };
}

TEST(ProgramSteps, StartUpAndTeardownComeInTheirOrder) {
    struct Case {
        std::vector<std::string> args;
        const char* showFlag; // SWP_SHOW, or SWP_MINIMIZE alone
    } cases[] = {{{}, "0x8"}, {{"-c"}, "0x400"}};
    for (auto& k : cases) {
        SCOPED_TRACE(k.args.empty() ? "no arguments" : k.args[0]);
        Program p(kEndsAtOnce, k.args, {qvtest::kTraceCalls});
        ASSERT_NE(p.waitForBox("Tcl interpreter exited"), 0u);
        p.mayEnd("key enter tap");
        ASSERT_EQ(p.waitExit(), 1);
        auto calls = qvtest::parseTrace(p.readFile("trace.txt"));

        Bindings bound;
        std::string differs =
            qvtest::matchCalls(mainThreadSteps(calls), startUpAndTeardown(k.showFlag), bound);
        EXPECT_TRUE(differs.empty()) << differs;
        // Each worker takes its part of the start-up handshake: the exit
        // watcher waits for the interpreter it was started for and tells
        // the frame; the output pump can send to the pane before it lets
        // the launcher go on.
        auto on = [&](const std::string& tid) {
            return qvtest::selectCalls(calls, [&](const TracedCall& c) { return c.thread == tid; });
        };
        differs = qvtest::matchCalls(
            on("t" + bound["$watcher"]),
            {"DosPostEventSem $started = 0", "wait = $pid", "WinPostMsg $frame 0x1001 0 0 = 1"},
            bound);
        EXPECT_TRUE(differs.empty()) << differs;
        differs =
            qvtest::matchCalls(on("t" + bound["$pump"]),
                               {"WinInitialize 0 = $pumpHab", "WinCreateMsgQueue $pumpHab 0 = $_",
                                "DosPostEventSem $started = 0"},
                               bound);
        EXPECT_TRUE(differs.empty()) << differs;
    }
}

TEST(ProgramStart, WithMinusCTheFrameIsNeverShownUnminimised) {
    // The show states the frame's host window was given, from its creation
    // on, once the program runs and output has reached the pane.
    struct Case {
        std::vector<std::string> args;
        const char* states;
    } cases[] = {
        {{"-c"}, "hidden minimized"}, {{"x", "-c"}, "hidden minimized"}, {{}, "hidden normal"}};
    for (auto& k : cases) {
        SCOPED_TRACE(k.args.empty() ? "no arguments" : k.args.back());
        Program p(kReady, k.args);
        unsigned long frame = p.frame();
        ASSERT_NE(frame, 0u);
        ASSERT_TRUE(p.waitForPane("ready\n"));
        EXPECT_EQ(p.must("showstates " + std::to_string(frame)), k.states);
    }
}

struct Rect {
    long x, y, cx, cy;
    bool operator==(const Rect&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Rect& r) {
        return os << r.x << "," << r.y << " " << r.cx << "x" << r.cy;
    }
};

TEST(ProgramChildren, TheEntryFieldAndThePaneFollowEveryNewSizeOfTheFrame) {
    Program p(kReady, {}, {qvtest::kTraceCalls});
    const unsigned long frame = p.frame(), entry = p.entry(), pane = p.pane();
    ASSERT_TRUE(frame && entry && pane);
    // Output comes once start-up is over: the frame has been shown.
    ASSERT_TRUE(p.waitForPane("ready\n"));
    // One entry field and one pane with the id 1, both shown (the console's
    // own windows beside them have ids of their own).
    int entries = 0, panes = 0;
    for (auto& c : p.children(frame)) {
        if ((c.cls == "#6" || c.cls == "#10") && c.id == 1) {
            (c.cls == "#6" ? entries : panes)++;
            EXPECT_EQ(c.hwnd, c.cls == "#6" ? entry : pane);
            EXPECT_TRUE(c.visible()) << c.cls;
        }
    }
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(panes, 1);

    // The layout's four system values, as start-up read them.
    auto calls = qvtest::parseTrace(p.readFile("trace.txt"));
    std::map<std::string, long> sv;
    for (auto& c : calls)
        if (c.thread == "main" && c.depth == 0 && c.name() == "WinQuerySysValue")
            sv.emplace(c.arg(1), std::stol(valueOf(c)));
    const long bx = sv["4"], by = sv["5"], t = sv["30"], m = sv["35"];
    size_t seen = calls.size();

    auto geometry = [&](unsigned long hwnd) {
        for (auto& c : p.children(frame))
            if (c.hwnd == hwnd)
                return Rect{c.x, c.y, c.cx, c.cy};
        return Rect{};
    };
    // A real WM_WINDOWPOSCHANGED after each: moved, sized, moved alone, too
    // small for the margins, as wide as nothing, and 0 x 0. The frame
    // procedure lays the two out from the size it carries and passes what
    // it computed on, negative or not; 0 x 0 moves nothing.
    struct Case {
        long x, y, w, h;
    } cases[] = {{40, 30, 640, 480}, {10, 10, 300, 200}, {60, 20, 300, 200}, {0, 0, 10, 50},
                 {0, 0, 0, 100},     {5, 5, 400, 300},   {0, 0, 0, 0}};
    Rect entryBefore{}, paneBefore{};
    for (auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
        p.must("move " + std::to_string(frame) + " " + std::to_string(k.x) + " " +
               std::to_string(k.y) + " " + std::to_string(k.w) + " " + std::to_string(k.h));
        calls = qvtest::parseTrace(p.readFile("trace.txt"));
        std::vector<std::string> placed;
        for (size_t i = seen; i < calls.size(); ++i)
            if (calls[i].thread == "main" && calls[i].name() == "WinSetWindowPos" &&
                (calls[i].arg(0) == std::to_string(entry) ||
                 calls[i].arg(0) == std::to_string(pane)))
                placed.push_back(calls[i].call);
        seen = calls.size();
        if (k.w == 0 && k.h == 0) {
            EXPECT_TRUE(placed.empty()) << placed[0];
            EXPECT_EQ(geometry(entry), entryBefore);
            EXPECT_EQ(geometry(pane), paneBefore);
            continue;
        }
        Rect wantEntry{bx, by, k.w - 2 * bx, 15};
        Rect wantPane{bx + 3, by + 20, k.w - 2 * bx - 6, k.h - 2 * by - t - m - 24};
        auto placing = [](unsigned long hwnd, const Rect& r) {
            return "WinSetWindowPos " + std::to_string(hwnd) + " 3 " + std::to_string(r.x) + " " +
                   std::to_string(r.y) + " " + std::to_string(r.cx) + " " + std::to_string(r.cy) +
                   " 0x3";
        };
        EXPECT_EQ(placed,
                  (std::vector<std::string>{placing(entry, wantEntry), placing(pane, wantPane)}));
        if (wantEntry.cx > 0 && wantPane.cx > 0 && wantPane.cy > 0) {
            EXPECT_EQ(geometry(entry), wantEntry);
            EXPECT_EQ(geometry(pane), wantPane);
        }
        entryBefore = geometry(entry);
        paneBefore = geometry(pane);
    }
}

TEST(ProgramChildren, TheEntryFieldTakesThreeHundredCharactersAndNoMore) {
    Program p(kSilent);
    const unsigned long entry = p.entry();
    ASSERT_NE(entry, 0u);
    std::string typed;
    for (int i = 0; i < 305; ++i)
        typed += static_cast<char>('a' + i % 26);
    p.must("type " + typed);
    p.must("type XYZ");
    // Keys are taken in order: once the Backspace after them has acted, the
    // typing before it has too.
    p.must("key backspace tap");
    ASSERT_TRUE(p.waitUntil([&] { return p.text(entry).size() == 299; })) << p.text(entry).size();
    EXPECT_EQ(p.text(entry), typed.substr(0, 299));
}

} // namespace
