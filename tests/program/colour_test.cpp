// Colour in the real program with the real console launcher: echoes,
// prompts, error messages and stderr are coloured and nothing else, the
// pane's text stays byte for byte what it was; an error opens its errorInfo
// by mouse and by keyboard; the commands that ran are saved as a script.
#include "program_harness.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

using qvtest::Program;

namespace {

// The light colours, as the pane wears them by default.
constexpr unsigned long kEcho = 0x1A4FA0, kPrompt = 0x6E6E6E, kRed = 0xB3001B;
constexpr unsigned long kUnderline = 0x0008;

// A settings file that asks for one scheme, whatever the desktop running
// the tests prefers.
class Scheme {
public:
    explicit Scheme(const char* name) {
        std::filesystem::create_directories(dir_.path() / "quorvex");
        dir_.write("quorvex/settings", std::string("color-scheme ") + name + "\n");
    }
    std::vector<std::string> env() const { return {"XDG_CONFIG_HOME=" + dir_.path().string()}; }

private:
    qvtest::ScratchDir dir_;
};

// The real launcher in the light.
class LitProgram : private Scheme, public Program {
public:
    LitProgram() : Scheme("light"), Program(std::string(), {}, Scheme::env()) {}
};

// Each styled run as "kind:text", runs of one kind that touch taken as
// one, the text without the line end it may close with; runs of blanks and
// line ends alone are left out (what colour a line end has nobody sees).
std::vector<std::string> coloured(Program& p) {
    std::string text = p.paneText();
    std::istringstream in(p.must("styles " + std::to_string(p.pane())));
    struct Run {
        std::string kind;
        long from, to;
    };
    std::vector<Run> runs;
    long from, to;
    unsigned long flags;
    std::string colour;
    while (in >> from >> to >> flags >> colour) {
        unsigned long c = std::stoul(colour, nullptr, 16);
        std::string kind = c == kEcho     ? "echo"
                           : c == kPrompt ? "prompt"
                           : c == kRed    ? ((flags & kUnderline) ? "error" : "stderr")
                                          : "other " + colour;
        if (!runs.empty() && runs.back().kind == kind && runs.back().to == from)
            runs.back().to = to;
        else
            runs.push_back({kind, from, to});
    }
    std::vector<std::string> seen;
    for (const Run& r : runs) {
        std::string piece = text.substr((size_t)r.from, (size_t)(r.to - r.from));
        while (!piece.empty() && (piece.back() == '\n' || piece.back() == '\r'))
            piece.pop_back();
        if (piece.find_first_not_of(" \r\n") != std::string::npos)
            seen.push_back(r.kind + ":" + piece);
    }
    return seen;
}

// Waits until the colours are what they should be, and says what they were.
void expectColours(Program& p, const std::vector<std::string>& expected) {
    std::vector<std::string> seen;
    EXPECT_TRUE(p.waitUntil([&] { return (seen = coloured(p)) == expected; }))
        << ::testing::PrintToString(seen);
}

std::string ready(Program& p) {
    EXPECT_TRUE(p.waitForPane("% "));
    return p.paneText();
}

TEST(Colour, EchoesPromptsErrorsAndStderrAreColouredAndTheTextStaysAsItWas) {
    LitProgram p;
    ready(p);
    for (const char* line : {"puts hello", "foo", "puts stderr \"to stderr\"", "expr 6*7"}) {
        size_t before = p.paneText().size();
        p.submit(line);
        ASSERT_TRUE(p.waitUntil([&] {
            std::string text = p.paneText();
            return text.size() > before + 2 && text.ends_with("\n% ");
        })) << p.paneText();
    }
    EXPECT_EQ(p.paneText(), "% puts hello\r\nhello\n% foo\r\ninvalid command name \"foo\"\n"
                            "% puts stderr \"to stderr\"\r\nto stderr\n% expr 6*7\r\n42\n% ");
    expectColours(p, {"prompt:% ", "echo:puts hello", "prompt:% ", "echo:foo",
                      "error:invalid command name \"foo\"", "prompt:% ",
                      "echo:puts stderr \"to stderr\"", "stderr:to stderr", "prompt:% ",
                      "echo:expr 6*7", "prompt:% "});
}

// Text that comes without an announcement stays plain, whoever writes it
// and whenever: a program the interpreter started writes to stderr while
// the error comes; the same text as an error, printed by the command, stays
// plain while the error itself is coloured.
TEST(Colour, OutputOfOthersStaysPlainWhileAnErrorIsAnnounced) {
    LitProgram p;
    ready(p);
    p.submit("exec sh -c {i=0; while [ $i -lt 300 ]; do echo \"bg $i\" >&2; i=$((i+1)); done} &"
             "; puts {boom is near}; error {plain boom}");
    ASSERT_TRUE(p.waitForPane("bg 299\n")) << p.paneText();
    ASSERT_TRUE(p.waitForPane("\n% ")) << p.paneText();
    std::vector<std::string> seen;
    EXPECT_TRUE(p.waitUntil([&] {
        seen = coloured(p);
        return seen.size() >= 4 && seen[2] == "error:plain boom";
    })) << ::testing::PrintToString(seen);
    for (const std::string& run : seen) {
        if (!run.starts_with("echo:")) {
            EXPECT_EQ(run.find("bg "), std::string::npos) << run;
        }
    }
    EXPECT_NE(p.paneText().find("boom is near\n"), std::string::npos);
}

TEST(Colour, ALongErrorAndBytesThatAreNotUtf8) {
    LitProgram p;
    ready(p);
    // About 70 kB, more than a pipe holds at once.
    p.submit("set l {}; for {set i 0} {$i < 9000} {incr i} {lappend l item$i}; puts ok");
    ASSERT_TRUE(p.waitForPane("ok\n% "));
    p.submit("error [join $l]");
    ASSERT_TRUE(p.waitForPane("item8999\n% "));
    p.submit("fconfigure stderr -encoding iso8859-1; puts stderr \"\\xff\\xfe bytes\"");
    ASSERT_TRUE(p.waitForPane("\xff\xfe bytes\n% ")) << p.paneText().substr(0, 200);
    std::string message;
    for (int i = 0; i < 9000; i++)
        message += (i ? " item" : "item") + std::to_string(i);
    expectColours(p,
                  {"prompt:% ",
                   "echo:set l {}; for {set i 0} {$i < 9000} {incr i} {lappend l item$i}; puts ok",
                   "prompt:% ", "echo:error [join $l]", "error:" + message, "prompt:% ",
                   "echo:fconfigure stderr -encoding iso8859-1; puts stderr \"\\xff\\xfe bytes\"",
                   "stderr:\xff\xfe bytes", "prompt:% "});
}

// Where in the pane a text begins, as the pane counts.
long find(Program& p, const std::string& needle) {
    size_t at = p.paneText().find(needle);
    return at == std::string::npos ? -1 : (long)at;
}

constexpr unsigned kMlmSetSel = 0x01CA, kMlmQuerySel = 0x01CB, kCursorSel = 4;

// The box with an errorInfo, once it shows with the focus on its text: the
// text's window, or 0.
unsigned long errorInfoBox(Program& p, int timeoutMs = 20000) {
    unsigned long text = 0;
    p.waitUntil(
        [&] {
            for (const auto& w : p.windows())
                if (w.visible() && w.text == "Quorvex/2: errorInfo")
                    for (const auto& c : p.descendants(w.hwnd))
                        if (c.cls == "#10" && p.must("focus") == std::to_string(c.hwnd))
                            return (text = c.hwnd) != 0;
            return false;
        },
        timeoutMs);
    return text;
}

bool errorInfoBoxGone(Program& p) {
    return p.waitUntil([&] {
        for (const auto& w : p.windows())
            if (w.text == "Quorvex/2: errorInfo")
                return false;
        return true;
    });
}

TEST(Colour, AnErrorShowsItsErrorInfoByMouseAndByKeyboard) {
    LitProgram p;
    ready(p);
    p.submit("proc inner {} {error {deep trouble}}; proc outer {} {inner}");
    ASSERT_TRUE(p.waitForPane("\n% "));
    p.submit("outer");
    ASSERT_TRUE(p.waitForPane("deep trouble\n% "));
    expectColours(p,
                  {"prompt:% ", "echo:proc inner {} {error {deep trouble}}; proc outer {} {inner}",
                   "prompt:% ", "echo:outer", "error:deep trouble", "prompt:% "});
    const std::string text = p.paneText();
    const std::string styles = p.must("styles " + std::to_string(p.pane()));
    const std::string info =
        "deep trouble\n    while executing\n\"error {deep trouble}\"\n"
        "    (procedure \"inner\" line 1)\n    invoked from within\n"
        "\"inner\"\n    (procedure \"outer\" line 1)\n    invoked from within\n"
        "\"outer\"";
    const long error = find(p, "deep trouble\n");
    unsigned long pane = p.pane();

    // By the mouse: a click on the message (found by clicking down the
    // pane's left edge until the caret lands in it).
    unsigned long box = 0;
    for (int y = 0; y < 200 && !box; y += 3) {
        qvtest::WindowInfo w;
        for (const auto& c : p.children(p.frame()))
            if (c.hwnd == pane)
                w = c;
        p.must("click " + std::to_string(pane) + " 12 " + std::to_string(w.cy - 4 - y));
        long caret = (long)p.send(pane, kMlmQuerySel, kCursorSel, 0);
        if (caret >= error && caret < error + 12)
            box = errorInfoBox(p);
    }
    ASSERT_NE(box, 0u) << "no box with the errorInfo; windows:\n"
                       << p.must("windows") << "focus " << p.must("focus");
    EXPECT_EQ(p.text(box), info);
    // It can be copied.
    p.must("key a tap ctrl");
    p.must("key c tap ctrl");
    // Until the copy is done the clipboard may hold no text, which the
    // remote control answers as an error.
    EXPECT_TRUE(p.waitUntil([&] { return p.command("clipboard") == info; }))
        << p.command("clipboard").value_or("(no text)");
    p.must("key esc tap");
    EXPECT_TRUE(errorInfoBoxGone(p));
    EXPECT_TRUE(p.waitUntil([&] { return p.must("focus") == std::to_string(pane); }));

    // By the keyboard: the caret in the message and Enter.
    p.send(pane, kMlmSetSel, (unsigned long)error + 3, (unsigned long)error + 3);
    p.must("key enter tap");
    box = errorInfoBox(p);
    ASSERT_NE(box, 0u);
    EXPECT_EQ(p.text(box), info);
    p.must("key esc tap");
    EXPECT_TRUE(errorInfoBoxGone(p));

    // Nothing of it is left in the pane, and the Enter that opened it sent
    // no line.
    EXPECT_EQ(p.paneText(), text);
    EXPECT_EQ(p.must("styles " + std::to_string(pane)), styles);
}

TEST(Colour, CtrlShiftSSavesTheCommandsThatRanAsAScriptThatSourceReplays) {
    LitProgram p;
    ready(p);
    p.submit("set total 0");
    p.submit("no_such_command");
    p.submit("proc add {n} {");
    p.submit("  incr ::total $n");
    p.submit("}");
    p.submit("add 5; add [string length abc]");
    p.submit("error {not kept}");
    ASSERT_TRUE(p.waitForPane("not kept\n% ")) << p.paneText();
    const std::string file = p.dir() + "/session.tcl";
    p.must("key s tap shift ctrl");
    ASSERT_NE(p.waitForBox("~Save"), 0u) << "no file dialog";
    p.must("type " + file);
    p.must("key enter tap");
    const std::string script = "set total 0\nproc add {n} {\n  incr ::total $n\n}\n"
                               "add 5; add [string length abc]\n";
    ASSERT_TRUE(p.waitUntil([&] { return p.readFile("session.tcl") == script; }))
        << "the file holds '" << p.readFile("session.tcl") << "'";

    LitProgram again;
    ready(again);
    again.submit("source " + file + "; puts total=$total");
    EXPECT_TRUE(again.waitForPane("total=8\n% ")) << again.paneText();
}

TEST(Colour, AnotherInterpreterHasNothingColouredButTheEchoAndNoScript) {
    Scheme light("light");
    Program p("#!/bin/sh\nprintf '%% '\nwhile read -r line; do printf 'err\\n' >&2; "
              "printf '%% '; done\n",
              {}, light.env());
    ASSERT_TRUE(p.waitForPane("% "));
    p.submit("anything");
    ASSERT_TRUE(p.waitForPane("err\n% "));
    expectColours(p, {"echo:anything"});
    p.must("key s tap shift ctrl");
    EXPECT_NE(p.waitForBox("does not tell which commands ran"), 0u);
}

// In the dark the same kinds take the dark colours.
TEST(Colour, TheSettingsFileCanAskForTheDark) {
    Scheme dark("dark");
    Program p(std::string(), {}, dark.env());
    ready(p);
    p.submit("nope");
    ASSERT_TRUE(p.waitForPane("invalid command name \"nope\"\n% "));
    EXPECT_TRUE(p.waitUntil([&] {
        std::string styles = p.must("styles " + std::to_string(p.pane()));
        return styles.find("ff7b72") != std::string::npos &&
               styles.starts_with("0 2 1 9e9e9e\n2 8 1 8ab4f8\n");
    })) << p.must("styles " + std::to_string(p.pane()));
}

// Most of a stderr flood's time is spent telling the window of it: an
// interrupt that comes then still stops the command.
TEST(Colour, AnInterruptStopsAFloodOfStderr) {
    LitProgram p;
    ready(p);
    p.submit("set n 0; while 1 {puts stderr \"x [incr n]\"}");
    ASSERT_TRUE(p.waitForPane("\nx 2000\n"));
    p.must("key pause tap ctrl");
    EXPECT_TRUE(p.waitUntil([&] { return p.paneText().ends_with("interrupted\n% "); }, 30000))
        << p.paneText().substr(p.paneText().size() > 300 ? p.paneText().size() - 300 : 0);
}

} // namespace
