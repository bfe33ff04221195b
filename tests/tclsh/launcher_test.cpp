// The tclsh.exe console launcher, run as a real process over real pipes with
// the tclsh of the machine.

#include "console_process.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

namespace {

using qvtest::ConsoleProcess;
using qvtest::ExitStatus;
using qvtest::TempDir;

const std::string kLauncher = QV_TCLSH_LAUNCHER_PATH;

// Every console gets an empty home so no personal ~/.tclshrc gets in.
class Console : public ConsoleProcess {
public:
    // The TempDir must outlive the console; the tests ensure this by declaring it first. The
    // environment is built by a static function because the base class is constructed before this
    // object exists.
    explicit Console(const TempDir& home, std::map<std::string, std::string> env = {})
        : ConsoleProcess(kLauncher, withHome(home, std::move(env))) {}

private:
    static std::map<std::string, std::string> withHome(const TempDir& home,
                                                       std::map<std::string, std::string> env) {
        // emplace leaves an existing entry alone, so a test that passes its own HOME keeps it.
        env.emplace("HOME", home.path().string());
        return env;
    }
};

// One session with its complete expected result. Input sent through a pipe is not echoed, so out
// holds only prompts, results and printed text.
struct Transcript {
    const char* name;
    std::string input; // sent at once, then input ends
    std::string out;
    std::string err;
    int exitCode;
    std::string locale = "C"; // LC_ALL: the console is UTF-8 whatever it says
};

// Test names show the case name rather than the bytes of the case.
void PrintTo(const Transcript& t, std::ostream* os) {
    *os << t.name;
}

class TranscriptTest : public testing::TestWithParam<Transcript> {};

TEST_P(TranscriptTest, GivesOutputErrorsAndExitStatusOfAnInteractiveTclsh) {
    const Transcript& t = GetParam();
    TempDir home;
    Console console(home, {{"LC_ALL", t.locale}});
    // The input can be sent before the interpreter is ready, since the pipe keeps it until it is
    // read.
    console.send(t.input);
    console.closeInput();
    const ExitStatus status = console.finish();
    // The two streams are collected separately, so these checks say nothing about the order
    // between output and error text.
    EXPECT_EQ(console.out(), t.out);
    EXPECT_EQ(console.err(), t.err);
    EXPECT_TRUE(status.exited);
    EXPECT_EQ(status.code, t.exitCode);
}

// Each "% " in out is one prompt. In "EmptyResultAndEmptyLine" there are three: at the start,
// after the command with an empty result and after the empty line. A command continued on further
// lines adds no prompt by default, so "MultiLineCommand" shows two before the 5: one at the start
// and one after the definition. In "GetsStdinReadsTheNextLine" the 11 is the length of "hello
// there", which gets took as data instead of leaving it to run as a command. "bad" appears twice
// in the last case because the failing prompt script runs after each of the two commands.
const Transcript kTranscripts[] = {
    {"Result", "expr {6*7}\r\n", "% 42\n% ", "", 0},
    {"SetResult", "set a 1\r\n", "% 1\n% ", "", 0},
    {"LineFeedOnly", "set a 1\nexpr {$a + 1}\n", "% 1\n% 2\n% ", "", 0},
    {"EmptyResultAndEmptyLine", "set a {}\r\n\r\n", "% % % ", "", 0},
    {"LastLineWithoutLineEnd", "set a 7", "% 7\n% ", "", 0},
    {"ErrorMessageOnStderr", "foo\r\n", "% % ", "invalid command name \"foo\"\n", 0},
    {"ErrorInfoAsTclshKeepsIt", "foo\r\nset errorInfo\r\n",
     "% % invalid command name \"foo\"\n    while executing\n\"foo\"\n% ",
     "invalid command name \"foo\"\n", 0},
    {"BreakAtTopLevel", "break\r\n", "% % ", "invoked \"break\" outside of a loop\n", 0},
    {"ReturnAtTopLevel", "return done\r\nreturn -code error failed\r\n", "% done\n% % ", "failed\n",
     0},
    {"MultiLineCommand", "proc f {} {\r\nreturn 5\r\n}\r\nf\r\n", "% % 5\n% ", "", 0},
    {"BackslashContinuation", "list a \\\r\nb\r\n", "% a b\n% ", "", 0},
    {"PutsNoNewline", "puts -nonewline abc\r\nputs def\r\n", "% abc% def\n% ", "", 0},
    {"PutsStderr", "puts stderr oops\r\n", "% % ", "oops\n", 0},
    {"ExitStatus", "exit 3\r\nputs never\r\n", "% ", "", 3},
    {"EndOfInputInsideACommand", "proc g {} {\r\n", "% ", "", 0},
    {"Utf8Length", "string length \"\xc3\xa9\"\r\n", "% 1\n% ", "", 0},
    {"Utf8Output", "puts \"\xc3\xa9\"\r\n", "% \xc3\xa9\n% ", "", 0},
    {"Utf8OutputInUtf8Locale", "puts \"\xe2\x82\xac\"\r\n", "% \xe2\x82\xac\n% ", "", 0, "C.UTF-8"},
    {"Utf8ErrorMessage", "\xc3\xa9t\xc3\xa9\r\n", "% % ",
     "invalid command name \"\xc3\xa9t\xc3\xa9\"\n", 0},
    {"GetsStdinReadsTheNextLine", "gets stdin line\r\nhello there\r\nset line\r\n",
     "% 11\n% hello there\n% ", "", 0},
    {"VwaitFinishesBeforeTheNextLineRuns",
     "after 50 {set ::done 1}; vwait ::done; set order first\r\nset order\r\n",
     "% first\n% first\n% ", "", 0},
    {"Interactive", "set tcl_interactive\r\ninfo script\r\ninfo level\r\n", "% 1\n% % 0\n% ", "",
     0},
    {"History", "set a 1\r\nhistory event 1\r\n", "% 1\n% set a 1\n% ", "", 0},
    {"Prompt1Script", "set tcl_prompt1 {puts -nonewline \"tcl> \"}\r\nset a 2\r\n",
     "% puts -nonewline \"tcl> \"\ntcl> 2\ntcl> ", "", 0},
    {"Prompt2Script", "set tcl_prompt2 {puts -nonewline \"more> \"}\r\nset s {a\r\nb}\r\n",
     "% puts -nonewline \"more> \"\n% more> a\nb\n% ", "", 0},
    {"FailingPromptFallsBackToDefault", "set tcl_prompt1 {error bad}\r\nset a 3\r\n",
     "% error bad\n% 3\n% ", "bad\nbad\n", 0},
};

INSTANTIATE_TEST_SUITE_P(Console, TranscriptTest, testing::ValuesIn(kTranscripts),
                         [](const testing::TestParamInfo<Transcript>& info) {
                             // The name becomes part of the test's name, where GoogleTest accepts
                             // only letters, digits and underscores, so case names must keep to
                             // these and be unique.
                             return std::string(info.param.name);
                         });

TEST(Launcher, ShowsTheFirstPromptBeforeAnyInput) {
    TempDir home;
    Console console(home);
    // Input is still open and nothing has been sent, so the prompt has to be flushed by itself;
    // output to a pipe would otherwise sit in a buffer.
    ASSERT_TRUE(console.readOutputUntilEndsWith("% ")) << console.out();
    EXPECT_EQ(console.out(), "% ");
    console.closeInput();
    EXPECT_EQ(console.finish().code, 0);
}

TEST(Launcher, AnswersEachLineAsItArrives) {
    TempDir home;
    Console console(home);
    ASSERT_TRUE(console.readOutputUntilEndsWith("% "));
    console.send("expr {6*7}\r\n");
    // The suffix includes the result because the output already ends with "% " here, and waiting
    // for the prompt alone would succeed before the answer came.
    ASSERT_TRUE(console.readOutputUntilEndsWith("42\n% ")) << console.out();
    console.send("puts -nonewline x\r\n");
    // With no line end after x, the next prompt follows on the same line.
    ASSERT_TRUE(console.readOutputUntilEndsWith("x% ")) << console.out();
    EXPECT_EQ(console.out(), "% 42\n% x% ");
    console.closeInput();
    EXPECT_EQ(console.finish().code, 0);
}

TEST(Launcher, RunsTimersWhileWaitingForInput) {
    TempDir home;
    Console console(home);
    console.send("after 100 {puts tick}\r\n");
    // Input stays open: the tick can only come from the waiting event loop.
    ASSERT_TRUE(console.readOutputUntilEndsWith("tick\n")) << console.out();
    // "after#0" is the result of the after command, the name of the timer. No prompt follows the
    // tick, since prompts come after a line of input.
    EXPECT_EQ(console.out(), "% after#0\n% tick\n");
    console.closeInput();
    EXPECT_EQ(console.finish().code, 0);
}

TEST(Launcher, IsTheInterpreterProcessItself) {
    TempDir home;
    Console console(home);
    // Seeing the prompt proves that the interpreter is running; before that, the process could
    // still be the launcher.
    ASSERT_TRUE(console.readOutputUntilEndsWith("% "));
    // The link names the program now running under the process id that was started. A launcher
    // that kept tclsh as a child of its own would show a different program here.
    const auto exe =
        std::filesystem::read_symlink("/proc/" + std::to_string(console.pid()) + "/exe");
    // Looks for part of the name only, as the installed file may carry a version number.
    EXPECT_NE(exe.filename().string().find("tclsh"), std::string::npos) << exe;
    ::kill(console.pid(), SIGTERM);
    // The signal goes to the interpreter directly, so the status shows the signal itself and not
    // an exit code made up by a process in between.
    const ExitStatus status = console.finish();
    EXPECT_FALSE(status.exited);
    EXPECT_EQ(status.code, SIGTERM);
}

TEST(Launcher, ExitsAtOnceWithAMessageWhenPathHasNoTclsh) {
    TempDir home;
    TempDir emptyBin;
    // Replaces the inherited PATH with a single empty directory, so the search for tclsh finds
    // nothing.
    Console console(home, {{"PATH", emptyBin.path().string()}});
    // Input is left open: the launcher must not wait for it.
    const ExitStatus status = console.finish();
    EXPECT_TRUE(status.exited);
    EXPECT_NE(status.code, 0);
    EXPECT_EQ(console.out(), "");
    // In env's own words (and the locale's quotes): "/usr/bin/env: 'tclsh':
    // No such file or directory".
    EXPECT_NE(console.err().find("tclsh"), std::string::npos) << console.err();
    EXPECT_NE(console.err().find("No such file"), std::string::npos) << console.err();
    // 127 is what env returns when the command is not found.
    EXPECT_EQ(status.code, 127);
}

// A start-up file together with the session that follows it. The exit code is 0 in each case, so
// it is not part of the table.
struct RcCase {
    const char* name;
    std::string rc;
    std::string input;
    std::string out;
    std::string err;
};

void PrintTo(const RcCase& c, std::ostream* os) {
    *os << c.name;
}

class RcFileTest : public testing::TestWithParam<RcCase> {};

// Goes on searching behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, because an empty one is found at each
// position and the loop would not end.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST_P(RcFileTest, IsReadAtStartUp) {
    const RcCase& c = GetParam();
    TempDir home;
    // The file has to be there before the console starts, since it is read at start-up only.
    const auto rc = home.write(".tclshrc", c.rc);
    Console console(home);
    console.send(c.input);
    console.closeInput();
    EXPECT_EQ(console.finish().code, 0);
    // The directory's name differs on each run, so the path is put into the expected text here.
    EXPECT_EQ(console.out(), replaced(c.out, "@RC@", rc.string()));
    EXPECT_EQ(console.err(), c.err);
}

const RcCase kRcCases[] = {
    {"SetsVariablesAndPrompt", "set fromRc 17\nset tcl_prompt1 {puts -nonewline \"rc> \"}\n",
     "set fromRc\r\n", "rc> 17\nrc> ", ""},
    {"SeesTheConsoleAsInteractive", "set seen $tcl_interactive\n", "set seen\r\n", "% 1\n% ", ""},
    // @RC@ stands for the file's path.
    {"ErrorIsReportedAndTheConsoleStarts", "set a 1\nerror broken\n", "set a\r\nset errorInfo\r\n",
     "% 1\n% broken\n    while executing\n\"error broken\"\n    (file \"@RC@\" line 2)\n% ",
     "broken\n"},
    // Nothing the console itself caught on its way shows in errorInfo.
    {"LeavesNoErrorOfItsOwn", "set a 1\n", "set errorInfo\r\n", "% % ",
     "can't read \"errorInfo\": no such variable\n"},
};

INSTANTIATE_TEST_SUITE_P(Console, RcFileTest, testing::ValuesIn(kRcCases),
                         [](const testing::TestParamInfo<RcCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Launcher, SourcesAFileWithItsOutputAndErrors) {
    TempDir home;
    const auto script =
        home.write("script.tcl", "puts \"from file\"\nputs stderr \"to stderr\"\nexpr {2+3}\n");
    Console console(home);
    console.send("source " + script.string() + "\r\n");
    console.closeInput();
    EXPECT_EQ(console.finish().code, 0);
    // "from file" is printed by the script, while 5 is the value of its last command, which source
    // returns and the console prints as a result.
    EXPECT_EQ(console.out(), "% from file\n5\n% ");
    EXPECT_EQ(console.err(), "to stderr\n");
}

TEST(Launcher, PassesLargeOutputThroughWhole) {
    TempDir home;
    Console console(home);
    // This is far more than a pipe holds, so the child can finish only because finish keeps
    // reading while it runs. The loop has an empty result, so only the prompt follows the last
    // line.
    console.send("for {set i 0} {$i < 200000} {incr i} {puts \"line $i\"}\r\n");
    console.closeInput();
    EXPECT_EQ(console.finish().code, 0);
    const std::string& out = console.out();
    // The message shows just the first 100 characters, as the whole output would swamp the report.
    ASSERT_TRUE(out.starts_with("% line 0\nline 1\n")) << out.substr(0, 100);
    EXPECT_TRUE(out.ends_with("\nline 199999\n% "));
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 200000);
}

} // namespace
