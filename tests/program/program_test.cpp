// The whole program, headless, with a stand-in or the real interpreter.
#include "call_trace.h"
#include "program_harness.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

using qvtest::Program;

namespace {

// An interpreter that records every byte it receives and says nothing.
const char* kRecorder = "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/interp.pid\"\n"
                        "exec cat > \"$(dirname \"$0\")/received.bin\"\n";

// Waits until the recorder has received exactly `expected`.
void expectReceived(Program& p, const std::string& expected) {
    p.waitUntil([&] { return p.readFile("received.bin").size() >= expected.size(); }, 10000);
    EXPECT_EQ(p.readFile("received.bin"), expected);
}

pid_t readPid(Program& p, const std::string& file) {
    pid_t pid = 0;
    p.waitUntil([&] {
        std::ifstream f(p.dir() + "/" + file);
        return static_cast<bool>(f >> pid);
    });
    return pid;
}

TEST(ProgramSubmit, TypedLinesReachTheInterpreterAsExactBytes) {
    Program p(kRecorder);
    ASSERT_NE(p.frame(), 0u);
    std::string longLine(300, 'x');
    longLine[0] = 'L';
    p.submit("set a 1");
    p.submit("");
    p.submit("puts C:\\dir\\file");
    p.submit(longLine);
    expectReceived(p, "set a 1\r\n\r\nputs C:\\dir\\file\r\n" + longLine + "\r\n");
    // Echoed in the pane, and the field is empty again.
    EXPECT_TRUE(p.waitForPane("set a 1\r\n\r\nputs C:\\dir\\file\r\n" + longLine + "\r\n"));
    EXPECT_EQ(p.text(p.entry()), "");
}

TEST(ProgramSubmit, EnterReleasedWithThePaneFocusedSubmitsTheField) {
    Program p(kRecorder);
    ASSERT_NE(p.frame(), 0u);
    p.must("type expr 1");
    p.must("click " + std::to_string(p.pane()) + " 20 20");
    ASSERT_TRUE(p.waitUntil([&] { return p.must("focus") == std::to_string(p.pane()); }));
    p.must("key kpenter down");
    // Pressing alone does nothing: input is taken in order, so once a later
    // key has reached the field the press has been handled, and had it sent
    // the line the field would have been emptied.
    p.must("click " + std::to_string(p.entry()) + " 5 5");
    p.must("key end tap");
    p.must("type X");
    ASSERT_TRUE(p.waitUntil([&] { return p.text(p.entry()).find('X') != std::string::npos; }));
    EXPECT_EQ(p.text(p.entry()), "expr 1X");
    p.must("click " + std::to_string(p.pane()) + " 20 20");
    ASSERT_TRUE(p.waitUntil([&] { return p.must("focus") == std::to_string(p.pane()); }));
    p.must("key kpenter up");
    expectReceived(p, "expr 1X\r\n");
}

TEST(ProgramOutput, BytesReachThePaneUnchangedInOrderWithoutNuls) {
    // CR LF lines, a Ctrl-Z, a NUL in the middle of a chunk, and more than
    // two full chunks written at once.
    std::string big;
    for (int i = 0; big.size() < 2600; ++i)
        big += "line " + std::to_string(i) + "\n";
    qvtest::ScratchDir scratch;
    auto bigFile = scratch.write("big-output.txt", big);
    std::string script = "#!/bin/sh\nprintf 'one\\r\\ntwo\\r\\n\\032three\\000four\\n'\n"
                         "cat '" +
                         bigFile.string() + "'\nprintf 'END\\n'\nexec cat > /dev/null\n";
    Program p(script);
    ASSERT_NE(p.frame(), 0u);
    ASSERT_TRUE(p.waitForPane("END\n"));
    EXPECT_EQ(p.paneText(), "one\r\ntwo\r\n\x1Athreefour\n" + big + "END\n");
}

TEST(ProgramOutput, AFloodOfSmallWritesArrivesWholeInOrderAndOnce) {
    // One write per line, far more than the pump gathers before it waits
    // for the pane, with a NUL now and then.
    std::string expected;
    for (int i = 0; i < 30000; ++i)
        expected += "line " + std::to_string(i) + "\n";
    std::string script = "#!/bin/sh\ni=0\nwhile [ $i -lt 30000 ]; do\n"
                         "  if [ $((i % 1000)) -eq 7 ]; then printf 'line %d\\000\\n' $i;\n"
                         "  else printf 'line %d\\n' $i; fi\n  i=$((i + 1))\ndone\n"
                         "printf 'END\\n'\nexec cat > /dev/null\n";
    Program p(script);
    ASSERT_NE(p.frame(), 0u);
    ASSERT_TRUE(p.waitForPane("END\n", 60000));
    EXPECT_EQ(p.paneText(), expected + "END\n");
}

// File, Source... by the keyboard, then the name typed into the dialog.
void sourceByDialog(Program& p, const std::string& name) {
    ASSERT_TRUE(p.waitForPane("% "));
    p.must("key f tap alt");
    p.must("key s tap");
    unsigned long dialog = 0;
    ASSERT_TRUE(p.waitUntil([&] {
        for (auto& w : p.windows())
            if (w.visible() && w.text == "Source file")
                dialog = w.hwnd;
        return dialog != 0;
    }));
    p.must("type " + name);
    p.must("key enter tap");
}

TEST(ProgramSource, SourcesAFileWhoseNameIsFullOfTclSyntax) {
    // The real interpreter sources a file in a folder with a blank, whose name
    // holds brackets, braces, a dollar, a semicolon and quotes; nothing of the
    // name is run.
    Program p;
    ASSERT_NE(p.frame(), 0u);
    std::string folder = p.dir() + "/my scripts";
    ::mkdir(folder.c_str(), 0755);
    std::string name = folder + "/a [exec touch PWNED] {b} $x; \"q\".tcl";
    std::ofstream(name) << "puts \"sourced [file tail [info script]]\"\n";
    sourceByDialog(p, name);
    EXPECT_TRUE(p.waitForPane("sourced a [exec touch PWNED] {b} $x; \"q\".tcl"));
    EXPECT_NE(::access((p.dir() + "/PWNED").c_str(), F_OK), 0);
}

TEST(ProgramSource, ABackslashInTheNameIsPartOfTheName) {
    // Turned into a slash, the backslash would name the other file.
    Program p;
    ASSERT_NE(p.frame(), 0u);
    ::mkdir((p.dir() + "/back").c_str(), 0755);
    std::ofstream(p.dir() + "/back/slash.tcl") << "puts \"the wrong file\"\n";
    std::ofstream(p.dir() + "/back\\slash.tcl") << "puts \"the chosen file\"\n";
    sourceByDialog(p, p.dir() + "/back\\slash.tcl");
    EXPECT_TRUE(p.waitForPane("the chosen file\n")) << p.paneText();
    EXPECT_EQ(p.paneText().find("the wrong file"), std::string::npos);
}

TEST(ProgramDialogs, EnterThatClosesAboutSendsNothing) {
    Program p(kRecorder);
    ASSERT_NE(p.frame(), 0u);
    p.must("key f tap alt");
    p.must("key a tap");
    unsigned long about = 0;
    ASSERT_TRUE(p.waitUntil([&] {
        for (auto& w : p.windows())
            if (w.visible() && w.text == "About")
                about = w.hwnd;
        return about != 0;
    }));
    p.must("key enter tap");
    ASSERT_TRUE(p.waitUntil([&] {
        for (auto& w : p.windows())
            if (w.hwnd == about && w.visible())
                return false;
        return true;
    }));
    // Something typed afterwards is the first thing the interpreter gets.
    p.submit("after");
    expectReceived(p, "after\r\n");
}

TEST(ProgramMenu, EditItemsFollowTheClipboardAndTheEntrySelection) {
    Program p(kRecorder);
    unsigned long frame = p.frame();
    ASSERT_NE(frame, 0u);
    unsigned long menu = 0;
    for (auto& c : p.children(frame))
        if (c.cls == "#4")
            menu = c.hwnd;
    ASSERT_NE(menu, 0u);
    auto disabled = [&](unsigned id) {
        // MM_QUERYITEMATTR with submenus searched, asking for MIA_DISABLED.
        return p.send(menu, 0x0191, id | (1u << 16), 0x4000) != 0;
    };
    auto initMenu = [&] { p.send(frame, 0x0033, 0, menu); };

    // Text in the clipboard, no selection in the field.
    p.must("setclipboard some text");
    initMenu();
    EXPECT_FALSE(disabled(12));
    EXPECT_TRUE(disabled(10));
    EXPECT_TRUE(disabled(11));
    EXPECT_TRUE(disabled(13));

    // A selection in the field and an empty clipboard. Typing is queued input:
    // wait until the field has it before asking the menu.
    p.must("setclipboard");
    p.must("type abc");
    p.must("key a tap ctrl");
    unsigned long entry = p.entry();
    ASSERT_TRUE(p.waitUntil([&] {
        unsigned long sel = p.send(entry, 0x0141, 0, 0); // EM_QUERYSEL
        return p.text(entry) == "abc" && (sel & 0xFFFF) != (sel >> 16);
    }));
    initMenu();
    EXPECT_FALSE(disabled(10));
    EXPECT_FALSE(disabled(11));
    EXPECT_FALSE(disabled(13));
}

TEST(ProgramClose, NoKeepsRunningAndYesEndsWithStatusOneAndNoInterpreter) {
    Program p(kRecorder);
    ASSERT_NE(p.frame(), 0u);
    pid_t interp = readPid(p, "interp.pid");
    ASSERT_TRUE(qvtest::running(interp));

    p.must("key f4 tap alt");
    unsigned long box = p.waitForBox("Really want to close Quorvex ?");
    ASSERT_NE(box, 0u);
    p.must("key n tap");
    ASSERT_TRUE(p.waitUntil([&] { return p.waitForBox("Really want", 200) == 0; }));
    EXPECT_TRUE(qvtest::running(interp));
    EXPECT_FALSE(p.waitExit(300).has_value());

    p.must("key f4 tap alt");
    ASSERT_NE(p.waitForBox("Really want to close Quorvex ?"), 0u);
    p.mayEnd("key y tap");
    EXPECT_EQ(p.waitExit(), 1);
    EXPECT_TRUE(p.waitUntil([&] { return !qvtest::running(interp); }));
}

TEST(ProgramEnd, AMissingInterpreterIsReportedOnceAndEndsTheProgram) {
    Program p(std::nullopt, {}, {"PATH=/nonexistent"});
    unsigned long box = p.waitForBox("Tcl interpreter exited");
    ASSERT_NE(box, 0u);
    p.mayEnd("key enter tap");
    EXPECT_EQ(p.waitExit(), 1);
}

TEST(ProgramEnd, AnInterpreterKilledFromOutsideIsReported) {
    Program p(kRecorder);
    ASSERT_NE(p.frame(), 0u);
    pid_t interp = readPid(p, "interp.pid");
    ::kill(interp, SIGKILL);
    ASSERT_NE(p.waitForBox("Tcl interpreter exited"), 0u);
    p.mayEnd("key enter tap");
    EXPECT_EQ(p.waitExit(), 1);
}

TEST(ProgramEnd, ABackgroundGrandchildEndsWithTheWindow) {
    Program p;
    ASSERT_NE(p.frame(), 0u);
    ASSERT_TRUE(p.waitForPane("% "));
    p.submit("exec sleep 300 &");
    // The result of exec ... & is the child's process id.
    pid_t sleeper = 0;
    ASSERT_TRUE(p.waitUntil([&] {
        std::string t = p.paneText();
        auto at = t.find("exec sleep 300 &\r\n");
        if (at == std::string::npos)
            return false;
        sleeper = static_cast<pid_t>(std::atol(t.c_str() + at + 18));
        return sleeper > 0;
    }));
    ASSERT_TRUE(qvtest::running(sleeper));
    p.must("key f4 tap alt");
    ASSERT_NE(p.waitForBox("Really want"), 0u);
    p.mayEnd("key y tap");
    EXPECT_EQ(p.waitExit(), 1);
    EXPECT_TRUE(p.waitUntil([&] { return !qvtest::running(sleeper); }));
}

const char* const kCreationErrorBox =
    "WinMessageBox 1 1 \"Interpreter creation error...\" \"Quorvex/2\" 0 0x40";

struct StartFailure {
    const char* fault;
    // The launcher's calls, from where the console's own start ends, up to
    // the box, after which the program ends at once.
    std::vector<std::string> launch;
    friend std::ostream& operator<<(std::ostream& os, const StartFailure& f) {
        return os << f.fault;
    }
};

class ProgramStartFailure : public ::testing::TestWithParam<StartFailure> {};

TEST_P(ProgramStartFailure, EndsWithStatusMinusThreeAfterItsBox) {
    Program p(kRecorder, {}, {std::string("DOS_FAIL=") + GetParam().fault, qvtest::kTraceCalls});
    ASSERT_TRUE(p.waitUntil([&] { return p.findBox("Interpreter creation error...", false); }));
    // An interpreter that was launched and then had to be killed is also
    // reported as ended, in a box that may come before or after: each box
    // that holds the focus is answered until the program ends.
    for (int presses = 0; presses < 3; ++presses) {
        bool ended = false;
        ASSERT_TRUE(p.waitUntil([&] {
            ended = p.waitExit(0).has_value();
            return ended || p.findBox("nterpreter", true) != 0;
        }));
        if (ended)
            break;
        p.mayEnd("key enter tap");
    }
    EXPECT_EQ(p.waitExit(), -3);

    // What failed, what was undone, and no teardown after the box.
    auto launch = qvtest::selectCalls(
        qvtest::parseTrace(p.readFile("trace.txt")), [](const qvtest::TracedCall& c) {
            const std::string n = c.name();
            return c.thread == "main" &&
                   (n == "DosCreateEventSem" || n == "DosExecPgm" || n == "_beginthread" ||
                    n == "DosKillProcess" || n == "WinTerminate" ||
                    (n == "WinDestroyWindow" && c.depth == 0) ||
                    (n == "WinMessageBox" && c.call.find("Tcl interpreter exited") == n.npos));
        });
    for (auto& c : launch)
        c.depth = 0;
    qvtest::Bindings bound;
    std::string differs = qvtest::matchCalls(launch, GetParam().launch, bound);
    EXPECT_TRUE(differs.empty()) << differs;
    if (bound.count("$pid")) {
        pid_t launched = static_cast<pid_t>(std::stol(bound["$pid"]));
        EXPECT_TRUE(p.waitUntil([&] { return !qvtest::running(launched); }));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ProgramStartFailure,
    ::testing::Values(
        // No semaphore for the handshake: nothing is launched.
        StartFailure{"DosCreateEventSem",
                     {"...", "DosCreateEventSem - 0 0 = $_ 0", kCreationErrorBox}},
        // The exit watcher, the output pump, the command writer: the
        // interpreter already launched is killed with its tree.
        StartFailure{"_beginthread:2",
                     {"...", "DosExecPgm $_ $_ $_ $_ $_ $_ = 0 $pid", "_beginthread 4096 = -1",
                      "DosKillProcess 0 $pid = 0", kCreationErrorBox}},
        StartFailure{"_beginthread:3",
                     {"...", "DosExecPgm $_ $_ $_ $_ $_ $_ = 0 $pid", "_beginthread 4096 = $_",
                      "_beginthread 8192 = -1", "DosKillProcess 0 $pid = 0", kCreationErrorBox}},
        StartFailure{"_beginthread:4",
                     {"...", "DosExecPgm $_ $_ $_ $_ $_ $_ = 0 $pid", "_beginthread 4096 = $_",
                      "_beginthread 8192 = $_", "DosCreateEventSem - 0 0 = 0 $_",
                      "_beginthread 8192 = -1", "DosKillProcess 0 $pid = 0", kCreationErrorBox}}));

TEST(ProgramStart, MinusCStartsMinimised) {
    struct Case {
        std::vector<std::string> args;
        bool minimised;
    } cases[] = {{{"-c"}, true},           {{"x", "-c"}, true}, {{"-c", "y"}, true},
                 {{"a", "-c", "b"}, true}, {{"-C"}, false},     {{"-cc"}, false},
                 {{"/c"}, false},          {{"--c"}, false},    {{}, false}};
    for (auto& k : cases) {
        Program p(kRecorder, k.args);
        unsigned long frame = p.frame();
        ASSERT_NE(frame, 0u);
        // The frame exists before it is shown or minimised: wait for either.
        bool minimised = false;
        ASSERT_TRUE(p.waitUntil([&] {
            for (auto& w : p.windows())
                if (w.hwnd == frame) {
                    minimised = w.flags.find('m') != std::string::npos;
                    return minimised || w.visible();
                }
            return false;
        }));
        EXPECT_EQ(minimised, k.minimised) << (k.args.empty() ? "" : k.args[0]);
    }
}

} // namespace
