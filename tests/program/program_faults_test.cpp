// The whole program when the window system or the control program fails it,
// and the test hooks that make them fail.
#include "program_harness.h"

#include <gtest/gtest.h>

#include <string>

using qvtest::Program;

namespace {

const char* kSilent = "#!/bin/sh\nexec cat > /dev/null\n";

// Prints n numbered lines of 60 bytes, then END, then listens silently.
std::string printsLines(int n) {
    return "#!/bin/sh\ni=0\nwhile [ $i -lt " + std::to_string(n) +
           " ]; do printf 'line %054d\\n' $i; i=$((i + 1)); done\n"
           "printf 'END\\n'\nexec cat > /dev/null\n";
}

std::string numberedLines(int n) {
    std::string all;
    char line[64];
    for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, "line %054d\n", i);
        all += line;
    }
    return all;
}

TEST(ProgramFaults, WithoutAnEntryFieldThePaneStillShowsAllOutput) {
    // Well past the 64 KiB the output pump holds for the pane.
    Program p(printsLines(4000), {}, {"PM_FAIL=WinCreateWindow#6"});
    ASSERT_NE(p.frame(), 0u);
    // The children come after the frame.
    ASSERT_TRUE(p.waitUntil([&] { return p.pane() != 0; }));
    for (auto& c : p.children(p.frame()))
        EXPECT_NE(c.cls, "#6") << "an entry field was made";
    ASSERT_TRUE(p.waitForPane("END\n", 60000)) << p.paneText().size() << " bytes in the pane";
    EXPECT_EQ(p.paneText(), numberedLines(4000) + "END\n");
}

TEST(ProgramFaults, NoFrameEndsWithStatusMinusOneAfterItsBox) {
    Program p(kSilent, {}, {"PM_FAIL=WinCreateWindow#1"});
    ASSERT_NE(p.waitForBox("Window creation error..."), 0u);
    p.mayEnd("key enter tap");
    EXPECT_EQ(p.waitExit(), -1);
}

TEST(ProgramFaults, AboutThatCannotBeMadeSaysErroreInThePane) {
    // The program's own standard output is the output pipe: what it prints
    // reaches the pane.
    Program p(kSilent, {}, {"PM_FAIL=WinLoadDlg"});
    ASSERT_NE(p.frame(), 0u);
    p.must("key f tap alt");
    p.must("key a tap");
    ASSERT_TRUE(p.waitForPane("Errore!\n")) << p.paneText();
    EXPECT_EQ(p.paneText(), "Errore!\n");
}

TEST(ProgramFaults, AFailedReadOfTheOutputPipeIsReportedWithItsOwnError) {
    Program p(kSilent, {}, {"DOS_FAIL=read:1"});
    unsigned long box = p.waitForBox("Input/output error");
    ASSERT_NE(box, 0u) << "boxes: " << p.windowTexts(p.findBox("", false));
    for (auto& w : p.windows()) {
        if (w.hwnd == box) {
            EXPECT_EQ(w.text, "Error!");
        }
    }
}

TEST(ProgramFaults, FailureHooksDoNothingOutsideTests) {
    // A DOS_FAIL or PM_FAIL left in a user's environment is ignored unless
    // the test hooks are armed as well.
    Program p("#!/bin/sh\nprintf 'ready\\n'\nexec cat > \"$(dirname \"$0\")/received.bin\"\n", {},
              {"DOS_FAIL=DosCreateEventSem,_beginthread,read", "PM_FAIL=WinCreateWindow#6",
               "QV_TEST_HOOKS="});
    ASSERT_NE(p.frame(), 0u);
    ASSERT_TRUE(p.waitForPane("ready\n"));
    EXPECT_NE(p.entry(), 0u);
    p.submit("set a 1");
    ASSERT_TRUE(p.waitUntil([&] { return p.readFile("received.bin") == "set a 1\r\n"; }))
        << p.readFile("received.bin");
    EXPECT_EQ(p.findBox("", false), 0u);
}

} // namespace
