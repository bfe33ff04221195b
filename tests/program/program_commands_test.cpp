// The whole program's commands and keys: the edit commands on the focused
// control, help, commands it does not know, Enter with modifiers held, the
// menu's initialisation, the source command and a cancelled file dialog,
// and typing on while the interpreter does not read.
#include "call_trace.h"
#include "program_harness.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using qvtest::Program;

namespace {

// Says one line, then records every byte it receives.
const char* kTalker = "#!/bin/sh\nprintf 'pane text\\n'\n"
                      "exec cat > \"$(dirname \"$0\")/received.bin\"\n";

constexpr unsigned EM_QUERYSEL = 0x0141;

TEST(ProgramCommands, EditCommandsActOnTheFocusedControlOnly) {
    Program p(kTalker);
    ASSERT_NE(p.frame(), 0u);
    ASSERT_TRUE(p.waitForPane("pane text\n"));
    const unsigned long entry = p.entry(), pane = p.pane();
    auto clipboard = [&] { return p.command("clipboard").value_or("<empty>"); };
    auto focusIs = [&](unsigned long h) {
        return p.waitUntil([&] { return p.must("focus") == std::to_string(h); });
    };

    // The pane focused, the whole field selected: Delete, Cut and Paste go to
    // the read-only pane and change nothing; the copy that follows them is
    // taken in order, so once it is done they are too.
    p.must("setclipboard zzz");
    p.must("type abc");
    p.must("key a tap ctrl");
    ASSERT_TRUE(p.waitUntil([&] { return p.send(entry, EM_QUERYSEL, 0, 0) == (3u << 16); }));
    p.must("click " + std::to_string(pane) + " 20 20");
    ASSERT_TRUE(focusIs(pane));
    p.must("key del tap");
    p.must("key del tap shift");
    p.must("key ins tap shift");
    p.must("key a tap ctrl");
    p.must("key ins tap ctrl");
    ASSERT_TRUE(p.waitUntil([&] { return clipboard() == "pane text\n"; })) << clipboard();
    EXPECT_EQ(p.paneText(), "pane text\n");
    EXPECT_EQ(p.text(entry), "abc");

    // The field focused: each command acts on it.
    p.must("click " + std::to_string(entry) + " 5 5");
    ASSERT_TRUE(focusIs(entry));
    p.must("key a tap ctrl");
    p.must("key ins tap ctrl");
    ASSERT_TRUE(p.waitUntil([&] { return clipboard() == "abc"; })) << clipboard();
    p.must("key del tap shift");
    ASSERT_TRUE(p.waitUntil([&] { return p.text(entry).empty(); })) << p.text(entry);
    EXPECT_EQ(clipboard(), "abc");
    p.must("key ins tap shift");
    ASSERT_TRUE(p.waitUntil([&] { return p.text(entry) == "abc"; })) << p.text(entry);
    p.must("key a tap ctrl");
    p.must("key del tap");
    ASSERT_TRUE(p.waitUntil([&] { return p.text(entry).empty(); })) << p.text(entry);
    EXPECT_EQ(p.paneText(), "pane text\n");
    EXPECT_EQ(p.readFile("received.bin"), "");
}

TEST(ProgramCommands, F1SaysHelpIsNotYetWrittenAndTheProgramGoesOn) {
    Program p(kTalker);
    ASSERT_NE(p.frame(), 0u);
    p.must("key f1 tap");
    unsigned long box = p.waitForBox("Help not yet implemented!");
    ASSERT_NE(box, 0u);
    p.must("key enter tap");
    ASSERT_TRUE(p.waitUntil([&] { return p.findBox("Help not yet", false) == 0; }));
    p.submit("after help");
    ASSERT_TRUE(p.waitUntil([&] { return p.readFile("received.bin") == "after help\r\n"; }))
        << p.readFile("received.bin");
}

TEST(ProgramCommands, ACommandItDoesNotKnowIsAnsweredWithZeroAndDoesNothing) {
    Program p(kTalker, {}, {qvtest::kTraceCalls});
    const unsigned long frame = p.frame();
    ASSERT_NE(frame, 0u);
    ASSERT_TRUE(p.waitForPane("pane text\n"));
    p.must("type abc");
    ASSERT_TRUE(p.waitUntil([&] { return p.text(p.entry()) == "abc"; }));
    // Neighbours of the ids it knows, the system commands' ids, the largest.
    const unsigned ids[] = {0, 1, 5, 7, 9, 14, 19, 23, 99, 101, 0x8004, 0x8007, 0x8008, 0xFFFF};
    size_t before = qvtest::parseTrace(p.readFile("trace.txt")).size();
    for (unsigned id : ids)
        EXPECT_EQ(p.send(frame, 0x0020 /* WM_COMMAND */, id, 0), 0u) << id;
    // Nothing was called on the program's thread for them: no control and
    // no box was asked for anything.
    auto calls = qvtest::parseTrace(p.readFile("trace.txt"));
    for (size_t i = before; i < calls.size(); ++i)
        EXPECT_NE(calls[i].thread, "main") << calls[i].call;
    EXPECT_EQ(p.findBox("", false), 0u);
    EXPECT_EQ(p.text(p.entry()), "abc");
    EXPECT_EQ(p.paneText(), "pane text\n");
    p.submit("");
    ASSERT_TRUE(p.waitUntil([&] { return !p.readFile("received.bin").empty(); }));
    EXPECT_EQ(p.readFile("received.bin"), "abc\r\n");
}

TEST(ProgramCommands, EnterReleasedWithShiftCtrlOrAltHeldSendsTheLine) {
    Program p(kTalker);
    ASSERT_NE(p.frame(), 0u);
    const char* held[] = {"shift", "ctrl", "alt", "shift ctrl", "ctrl alt"};
    std::string expected;
    for (const char* mods : held) {
        std::string line = std::string("with ") + mods;
        p.must("type " + line);
        p.must(std::string("key enter down ") + mods);
        p.must(std::string("key enter up ") + mods);
        expected += line + "\r\n";
        ASSERT_TRUE(p.waitUntil([&] {
            return p.readFile("received.bin").size() >= expected.size();
        })) << mods
            << ": " << p.readFile("received.bin");
        EXPECT_EQ(p.readFile("received.bin"), expected) << mods;
    }
    EXPECT_EQ(p.text(p.entry()), "");
}

TEST(ProgramCommands, MenuInitialisationWithoutAMenuIsIgnored) {
    Program p(kTalker);
    unsigned long frame = p.frame();
    ASSERT_NE(frame, 0u);
    EXPECT_EQ(p.send(frame, 0x0033 /* WM_INITMENU */, 0, 0), 0u);
    p.submit("still here");
    ASSERT_TRUE(p.waitUntil([&] { return p.readFile("received.bin") == "still here\r\n"; }))
        << p.readFile("received.bin");
}

TEST(ProgramCommands, ACancelledFileDialogSendsNothing) {
    Program p(kTalker);
    ASSERT_NE(p.frame(), 0u);
    p.must("key f tap alt");
    p.must("key s tap");
    ASSERT_NE(p.waitForBox("Source"), 0u);
    p.must("key esc tap");
    ASSERT_TRUE(p.waitUntil([&] { return p.findBox("Source", false) == 0; }));
    p.submit("next");
    ASSERT_TRUE(p.waitUntil([&] { return p.readFile("received.bin").size() >= 6; }));
    EXPECT_EQ(p.readFile("received.bin"), "next\r\n");
}

TEST(ProgramCommands, ASourceCommandIsNotEchoedAndTheFieldKeepsItsText) {
    Program p(kTalker);
    ASSERT_NE(p.frame(), 0u);
    ASSERT_TRUE(p.waitForPane("pane text\n"));
    const std::string script = p.dir() + "/demo.tcl";
    std::FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    p.must("type keep me");
    ASSERT_TRUE(p.waitUntil([&] { return p.text(p.entry()) == "keep me"; }));
    p.must("key f tap alt");
    p.must("key s tap");
    ASSERT_NE(p.waitForBox("Source"), 0u);
    p.must("type " + script);
    p.must("key enter tap");
    const std::string command = "source " + script + "\r\n";
    ASSERT_TRUE(p.waitUntil([&] { return p.readFile("received.bin").size() >= command.size(); }))
        << p.readFile("received.bin");
    EXPECT_EQ(p.readFile("received.bin"), command);
    EXPECT_EQ(p.paneText(), "pane text\n");
    EXPECT_EQ(p.text(p.entry()), "keep me");
}

TEST(ProgramCommands, TypingGoesOnWhileTheInterpreterDoesNotRead) {
    // The interpreter reads nothing until the test opens its gate (a FIFO
    // it makes itself), long after the command pipe has filled.
    Program p("#!/bin/sh\nd=$(dirname \"$0\")\nmkfifo \"$d/gate\"\ncat \"$d/gate\" > /dev/null\n"
              "exec cat > \"$d/received.bin\"\n");
    ASSERT_NE(p.frame(), 0u);
    std::string expected;
    std::string echoes;
    for (int i = 0; i < 40; ++i) {
        char head[8];
        std::snprintf(head, sizeof head, "L%03d ", i);
        std::string line = head + std::string(295, static_cast<char>('a' + i % 26));
        p.submit(line);
        expected += line + "\r\n";
    }
    // Every line is echoed while none has been read: the window never waited.
    ASSERT_TRUE(p.waitForPane(expected)) << p.paneText().size() << " bytes in the pane";
    EXPECT_NE(::access((p.dir() + "/received.bin").c_str(), F_OK), 0);

    std::string gate = p.dir() + "/gate";
    ASSERT_TRUE(p.waitUntil([&] {
        struct stat st {};
        return ::stat(gate.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    }));
    int fd = ::open(gate.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ::close(fd);
    ASSERT_TRUE(p.waitUntil([&] { return p.readFile("received.bin").size() >= expected.size(); }))
        << p.readFile("received.bin").size() << " of " << expected.size() << " bytes";
    EXPECT_EQ(p.readFile("received.bin"), expected);
}

} // namespace
