// Pieces of the program tested in-process: the source command's bytes, the
// quoting that keeps file names literal, and the layout of the children.
#include "quorvex.h"
#include "scratch_dir.h"
#include "top_window_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The string is built from the returned count, not from a terminating zero, so a return of 0 gives
// an empty string. The refusal test below relies on that.
std::string sourceCommand(const std::string& path) {
    char buf[2048];
    ULONG n = BuildSourceCommand(path.c_str(), buf, sizeof buf);
    return std::string(buf, n);
}

TEST(SourceCommand, PathsBecomeOneLiteralWord) {
    struct Case {
        const char* path;
        const char* command;
    } cases[] = {
        {"/t/back\\slash.tcl", "source /t/back\\\\slash.tcl\r\n"},
        {"/home/u/my scripts/a.tcl", "source /home/u/my\\ scripts/a.tcl\r\n"},
        {"/t/[exec rm x]$y.tcl", "source /t/\\[exec\\ rm\\ x\\]\\$y.tcl\r\n"},
        {"/t/{a};\"b\".tcl", "source /t/\\{a\\}\\;\\\"b\\\".tcl\r\n"},
        {"/t/tab\there.tcl", "source /t/tab\\u0009here.tcl\r\n"},
    };
    for (auto& k : cases)
        EXPECT_EQ(sourceCommand(k.path), k.command) << k.path;
}

// The console launcher, under each locale, sources exactly the file whose
// bytes were chosen, or says why it cannot; never a file of a similar name.
TEST(SourceCommand, TheInterpreterOpensExactlyTheChosenBytes) {
    qvtest::ScratchDir scratch;
    // Each script prints its own id, so the launcher's output tells which file was really opened.
    // The temporary stream closes at the end of its statement, so the script is on disk before
    // anything runs it.
    auto file = [&](const std::string& name, const std::string& id) {
        std::string path = (scratch.path() / name).string();
        std::ofstream(path) << "puts {ran " << id << "}\n";
        return path;
    };
    std::string cafe = file("caf\xC3\xA9 [1].tcl", "cafe");
    // The space after \xFE also ends the hex escape in the literal; without it the letters b, a
    // and d would be read as more hex digits.
    std::string bad = file("\xFF\xFE bad.tcl", "bad");
    // What a UTF-8 decoding of the bad name would open instead.
    file("\xC3\xBF\xC3\xBE bad.tcl", "decoy");
    // The same bad name appears under both locales because the outcome differs: it runs under C,
    // but under C.UTF-8 the launcher must refuse it with a message.
    struct Case {
        const char* locale;
        std::string path;
        const char* expected;
    } cases[] = {
        {"C.UTF-8", cafe, "ran cafe"},
        {"C", cafe, "ran cafe"},
        {"C", bad, "ran bad"},
        {"C.UTF-8", bad, "cannot be given in the system encoding utf-8"},
    };
    for (auto& k : cases) {
        std::string input = (scratch.path() / "input").string();
        std::ofstream(input) << sourceCommand(k.path);
        // LC_ALL is set for this one command only. Joining stderr to stdout lets the search below
        // find the refusal message whichever stream carries it.
        std::string run =
            std::string("LC_ALL=") + k.locale + " " + QV_TCLSH_LAUNCHER + " <'" + input + "' 2>&1";
        FILE* f = popen(run.c_str(), "r");
        ASSERT_NE(f, nullptr);
        std::string out;
        char buf[512];
        while (size_t n = fread(buf, 1, sizeof buf, f))
            out.append(buf, n);
        pclose(f);
        EXPECT_NE(out.find(k.expected), std::string::npos) << k.locale << ": " << out;
        // Checked for every case, since finding the expected text does not rule out that the
        // similarly named file ran as well.
        EXPECT_EQ(out.find("decoy"), std::string::npos) << k.locale << ": " << out;
    }
}

TEST(SourceCommand, TooLongPathsAreRefusedNotCut) {
    // The whole command would be about 309 bytes and fit the 2048 byte buffer easily, so the
    // refusal comes from a limit on the path and not from lack of room here.
    EXPECT_EQ(sourceCommand(std::string(300, 'a')), "");
}

// Each quoted name, read back by a real Tcl parser, is the name itself.
TEST(SourceCommand, TclReadsTheQuotedWordBackUnchanged) {
    const char* names[] = {"plain", "a b",   "[exec echo PWNED]", "$env(HOME)", "{",    "}",
                           "a;b",   "\"q\"", "back\\slash",       "x\ny",       "#hash"};
    qvtest::ScratchDir scratch;
    std::string script = (scratch.path() / "quote-test.tcl").string();
    std::ofstream out(script);
    for (const char* n : names) {
        char word[512];
        ASSERT_GT(QuoteTclWord(n, word, sizeof word), 0u);
        // Each name yields one line: the string length of the one-word list, a colon, then the
        // bytes in hex. For "a b" the list reads {a b}, so the line is 5:612062. Hex keeps a name
        // that contains a newline on a single line.
        out << "puts -nonewline [string length [list " << word << "]]:\n";
        out << "puts [binary encode hex [encoding convertto utf-8 [lindex [list " << word
            << "] 0]]]\n";
    }
    // Closing flushes the script; tclsh starts while this stream object still exists and could
    // otherwise read a partial file.
    out.close();
    FILE* f = popen(("tclsh " + script).c_str(), "r");
    ASSERT_NE(f, nullptr);
    char line[1024];
    for (const char* n : names) {
        ASSERT_NE(fgets(line, sizeof line, f), nullptr);
        std::string hex;
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(n); *p; ++p) {
            char h[3];
            snprintf(h, sizeof h, "%02x", *p);
            hex += h;
        }
        std::string got(line);
        // The length before the colon varies with the list's own quoting and is not compared. The
        // colon and the newline pin both ends of the hex, so a longer or shorter word fails.
        EXPECT_NE(got.find(":" + hex + "\n"), std::string::npos) << n << " -> " << got;
    }
    pclose(f);
}

// The console launcher quotes completed names by the same rule as the
// window: its literalWord, taken from the launcher itself, gives for every
// name exactly what QuoteTclWord gives.
TEST(SourceCommand, TheLaunchersQuotingIsTheWindowsRule) {
    const char* names[] = {"plain", "a b",  "[exec x]", "$env(HOME)", "{",  "}",          "a;b",
                           "\"q\"", "b\\s", "x\ny",     "t\tab\x7f",  "#h", "caf\xC3\xA9"};
    qvtest::ScratchDir scratch;
    std::string script = (scratch.path() / "literal.tcl").string();
    {
        // The inner block closes the stream before tclsh starts. The regexp stops at the first
        // line that is just a closing brace, so literalWord in the launcher must end with such a
        // line and have none earlier in its body.
        std::ofstream out(script);
        // The procedure's own text, cut from the launcher.
        out << "set f [open {" << QV_TCLSH_LAUNCHER << "}]; set all [read $f]; close $f\n"
            << "regexp {\\nproc ::qv::console::literalWord .*?\\n\\}\\n} $all proc\n"
            << "namespace eval ::qv::console {}; eval $proc\n"
            << "fconfigure stdout -translation lf\n"
            << "while {[gets stdin hex] >= 0} {\n"
            << "  set name [encoding convertfrom utf-8 [binary decode hex $hex]]\n"
            << "  puts [binary encode hex [encoding convertto utf-8 "
               "[::qv::console::literalWord $name]]]\n"
            << "}\n";
    }
    std::string input = (scratch.path() / "names").string();
    {
        // Names travel as hex, one per line, because gets would split "x\ny" in two; it is sent as
        // 780a79.
        std::ofstream in(input);
        for (const char* n : names) {
            for (const unsigned char* p = reinterpret_cast<const unsigned char*>(n); *p; ++p) {
                char h[3];
                snprintf(h, sizeof h, "%02x", *p);
                in << h;
            }
            in << "\n";
        }
    }
    FILE* f = popen(("tclsh '" + script + "' <'" + input + "' 2>&1").c_str(), "r");
    ASSERT_NE(f, nullptr);
    char line[4096];
    for (const char* n : names) {
        ASSERT_NE(fgets(line, sizeof line, f), nullptr) << n;
        char word[512];
        ASSERT_GT(QuoteTclWord(n, word, sizeof word), 0u);
        std::string hex;
        // The bytes are read as unsigned char because a negative char would be widened and print
        // as ffffffc3 instead of c3, overrunning the two digits h has room for.
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(word); *p; ++p) {
            char h[3];
            snprintf(h, sizeof h, "%02x", *p);
            hex += h;
        }
        EXPECT_EQ(std::string(line), hex + "\n") << n << " quoted as " << word;
    }
    pclose(f);
}

// The result is a yes or no, not a position: "-c" gives 1 at index 1 and at index 2. Index 0 is
// skipped, so a lone "-c" gives 0.
TEST(Options, OnlyAnExactDashCAfterTheProgramNameCounts) {
    struct Case {
        std::vector<const char*> args;
        int expected;
    } cases[] = {
        {{"quorvex"}, 0},
        {{"quorvex", "-c"}, 1},
        {{"quorvex", "-c", "x"}, 1},
        {{"quorvex", "x", "-c"}, 1},
        {{"quorvex", "a", "-c", "b"}, 1},
        {{"-c"}, 0},
        {{"quorvex", "-C"}, 0},
        {{"quorvex", "-cc"}, 0},
        {{"quorvex", "/c"}, 0},
        {{"quorvex", "--c"}, 0},
        {{"quorvex", "c"}, 0},
    };
    for (auto& k : cases) {
        std::vector<char*> argv;
        // The cast only fits the parameter type. The strings are literals, so HasOption must not
        // write to them.
        for (const char* a : k.args)
            argv.push_back(const_cast<char*>(a));
        EXPECT_EQ(HasOption(static_cast<int>(argv.size()), argv.data()), k.expected)
            << k.args.back();
    }
}

class Layout : public qvtest::TopWindowTest {
protected:
    // The base SetUp comes first because both children need top as parent. LayoutChildren receives
    // only a width and height, so the handles and the four sizes set here are its other inputs;
    // fixed values keep the expected numbers independent of the system's metrics.
    void SetUp() override {
        TopWindowTest::SetUp();
        hwndEntry =
            WinCreateWindow(top, "Plain", "", 0, 0, 0, 10, 10, top, HWND_TOP, 1, nullptr, nullptr);
        hwndOutput =
            WinCreateWindow(top, "Plain", "", 0, 0, 0, 10, 10, top, HWND_TOP, 1, nullptr, nullptr);
        cxSizeBorder = 4;
        cySizeBorder = 4;
        cyTitleBar = 20;
        cyMenu = 20;
    }
    static SWP pos(HWND h) {
        SWP s;
        WinQueryWindowPos(h, &s);
        return s;
    }
};

TEST_F(Layout, WorkedExampleAndDegenerateSizes) {
    // Entry width is w - 8 and output is w - 14 by h - 72, so 640x480 gives 632 and 626x408. Small
    // sizes go negative and are expected unclamped: a height of 50 gives -22.
    struct Case {
        USHORT w, h;
        LONG entry[4]; // x, y, cx, cy
        LONG output[4];
    } cases[] = {
        {640, 480, {4, 4, 632, 15}, {7, 24, 626, 408}},
        {0, 100, {4, 4, -8, 15}, {7, 24, -14, 28}},
        {10, 50, {4, 4, 2, 15}, {7, 24, -4, -22}},
        {100, 0, {4, 4, 92, 15}, {7, 24, 86, -72}},
    };
    for (auto& k : cases) {
        LayoutChildren(k.w, k.h);
        SWP e = pos(hwndEntry), o = pos(hwndOutput);
        EXPECT_EQ((std::vector<LONG>{e.x, e.y, e.cx, e.cy}),
                  (std::vector<LONG>(k.entry, k.entry + 4)))
            << k.w << "x" << k.h;
        EXPECT_EQ((std::vector<LONG>{o.x, o.y, o.cx, o.cy}),
                  (std::vector<LONG>(k.output, k.output + 4)))
            << k.w << "x" << k.h;
    }
    // Both 0: nothing moves.
    LayoutChildren(0, 0);
    SWP e = pos(hwndEntry);
    // 92 is left from the last case, 100 - 8; a layout for width 0 would have given -8. Reordering
    // the cases changes this number.
    EXPECT_EQ(e.cx, 92);
}

} // namespace
