// The console keys of the real program: history through Up and Down, kept
// across runs, and pasted lines submitted one by one.
#include "program_harness.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using qvtest::Program;
namespace fs = std::filesystem;

namespace {

// An interpreter that records every byte it receives and says nothing.
const char* kRecorder = "#!/bin/sh\nexec cat > \"$(dirname \"$0\")/received.bin\"\n";

const unsigned kWmCommand = 0x0020, kIdmPaste = 12;

void expectReceived(Program& p, const std::string& expected) {
    p.waitUntil([&] { return p.readFile("received.bin").size() >= expected.size(); });
    EXPECT_EQ(p.readFile("received.bin"), expected);
}

// Presses a key and waits until the entry field shows `shown`.
void keyShows(Program& p, const std::string& key, const std::string& shown) {
    p.must("key " + key + " tap");
    unsigned long entry = p.entry();
    EXPECT_TRUE(p.waitUntil([&] { return p.text(entry) == shown; }, 10000))
        << key << ": the field shows '" << p.text(entry) << "', not '" << shown << "'";
}

void clearField(Program& p) {
    p.must("key a tap ctrl");
    p.must("key backspace tap");
    unsigned long entry = p.entry();
    EXPECT_TRUE(p.waitUntil([&] { return p.text(entry).empty(); }));
}

std::string historyFile(const std::string& stateDir) {
    return stateDir + "/quorvex/history";
}

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The file is written after the line is sent: wait for it.
void expectFile(Program& p, const std::string& path, const std::string& expected) {
    p.waitUntil([&] { return slurp(path) == expected; });
    EXPECT_EQ(slurp(path), expected);
}

TEST(ConsoleHistory, UpAndDownWalkTheLinesAndTypedTextSearchesByPrefix) {
    Program p(kRecorder);
    ASSERT_NE(p.frame(), 0u);
    for (const char* line : {"set a 1", "puts x", "", "set b 2", "set b 2"})
        p.submit(line);
    expectReceived(p, "set a 1\r\nputs x\r\n\r\nset b 2\r\nset b 2\r\n");
    // Each key, and what the field shows after it.
    std::pair<const char*, const char*> walk[] = {
        {"up", "set b 2"},  {"up", "puts x"},    {"up", "set a 1"},
        {"down", "puts x"}, {"down", "set b 2"}, {"down", ""},
    };
    for (auto& [key, shown] : walk)
        keyShows(p, key, shown);
    // With "se" typed, only the lines that begin with it.
    p.must("type se");
    std::pair<const char*, const char*> search[] = {
        {"up", "set b 2"}, {"up", "set a 1"}, {"down", "set b 2"},
        {"down", "se"},    {"up", "set b 2"},
    };
    for (auto& [key, shown] : search)
        keyShows(p, key, shown);
    // A recalled line is submitted like a typed one.
    p.submit("");
    expectReceived(p, "set a 1\r\nputs x\r\n\r\nset b 2\r\nset b 2\r\nset b 2\r\n");
}

TEST(ConsoleHistory, LastsAcrossARestartInAPrivateFile) {
    qvtest::ScratchDir state;
    std::vector<std::string> env{"XDG_STATE_HOME=" + state.path().string()};
    {
        Program p(kRecorder, {}, env);
        ASSERT_NE(p.frame(), 0u);
        p.submit("puts first");
        p.submit("puts second");
        expectReceived(p, "puts first\r\nputs second\r\n");
        expectFile(p, historyFile(state.path()), "puts first\nputs second\n");
    }
    std::string file = historyFile(state.path());
    EXPECT_EQ(slurp(file), "puts first\nputs second\n");
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    Program p(kRecorder, {}, env);
    ASSERT_NE(p.frame(), 0u);
    keyShows(p, "up", "puts second");
    keyShows(p, "up", "puts first");
}

TEST(ConsoleHistory, AFileItCannotParseIsReadAsFarAsItGoesAndLeftAlone) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* newest; // what Up shows first; "" for nothing
    } cases[] = {
        {"not UTF-8", [](const std::string& f) { std::ofstream(f) << "puts ok\n\xff\xfe\n"; },
         "puts ok"},
        {"a folder", [](const std::string& f) { fs::create_directories(f); }, ""},
    };
    for (auto& c : cases) {
        qvtest::ScratchDir state;
        std::string file = historyFile(state.path());
        fs::create_directories(fs::path(file).parent_path());
        c.make(file);
        std::string before = fs::is_regular_file(file) ? slurp(file) : "";

        Program p(kRecorder, {}, {"XDG_STATE_HOME=" + state.path().string()});
        ASSERT_NE(p.frame(), 0u) << c.name;
        p.submit("puts new");
        expectReceived(p, "puts new\r\n");
        EXPECT_EQ(p.findBox("", false), 0u) << c.name << ": a box was shown";
        keyShows(p, "up", "puts new");
        if (*c.newest)
            keyShows(p, "up", c.newest);
        if (fs::is_regular_file(file)) {
            EXPECT_EQ(slurp(file), before) << c.name;
        } else {
            EXPECT_TRUE(fs::is_directory(file)) << c.name;
        }
    }
}

TEST(ConsoleHistory, TwoWindowsKeepTheirOwnListsAndBothReachTheFile) {
    qvtest::ScratchDir state;
    std::vector<std::string> env{"XDG_STATE_HOME=" + state.path().string()};
    fs::create_directories(state.path() / "quorvex");
    std::ofstream(historyFile(state.path())) << "puts old\n";
    Program a(kRecorder, {}, env);
    Program b(kRecorder, {}, env);
    ASSERT_NE(a.frame(), 0u);
    ASSERT_NE(b.frame(), 0u);
    a.submit("puts a1");
    expectFile(a, historyFile(state.path()), "puts old\nputs a1\n");
    b.submit("puts b1");
    expectFile(b, historyFile(state.path()), "puts old\nputs a1\nputs b1\n");
    a.submit("puts a2");
    expectFile(a, historyFile(state.path()), "puts old\nputs a1\nputs b1\nputs a2\n");
    // Window a walks its own lines only.
    keyShows(a, "up", "puts a2");
    keyShows(a, "up", "puts a1");
    keyShows(a, "up", "puts old");
}

TEST(ConsolePaste, EachLineIsSubmittedAndTheRestStaysInTheField) {
    Program p(kRecorder);
    ASSERT_NE(p.frame(), 0u);
    unsigned long frame = p.frame(), entry = p.entry();
    std::string longLine = "set s " + std::string(2000, 'x');
    // Each way of pasting, each kind of line end; the field's own text goes
    // with the first line, around the caret.
    struct Case {
        std::string clip;
        std::function<void()> paste;
        std::string before; // typed first, the caret then moved one left
        std::string sent;
        std::string rest;
    } cases[] = {
        {"set a 1\nset b 2\nexpr {$a+$b}\n", [&] { p.must("key v tap ctrl"); }, "",
         "set a 1\r\nset b 2\r\nexpr {$a+$b}\r\n", ""},
        {"A\r\nB\r\nleft", [&] { p.must("key ins tap shift"); }, "", "A\r\nB\r\n", "left"},
        {"x\ry\r", [&] { p.send(frame, kWmCommand, kIdmPaste, 0); }, "puts []", "puts [x]\r\ny\r\n",
         ""},
        {longLine + "\n" + std::string("pu\0ts nul\npart", 14), [&] { p.must("key v tap ctrl"); },
         "", longLine + "\r\nputs nul\r\n", "part"},
    };
    std::string all;
    for (auto& c : cases) {
        clearField(p);
        if (!c.before.empty()) {
            p.must("type " + c.before);
            p.must("key left tap");
            // Keys are queued input, a sent paste is not: wait for the caret.
            unsigned long caret = c.before.size() - 1;
            ASSERT_TRUE(p.waitUntil([&] {
                return p.send(entry, 0x0141, 0, 0) == (caret | caret << 16);
            })) << "field '"
                << p.text(entry) << "' sel " << std::hex << p.send(entry, 0x0141, 0, 0);
        }
        p.setClipboard(c.clip);
        c.paste();
        all += c.sent;
        expectReceived(p, all);
        EXPECT_TRUE(p.waitUntil([&] { return p.text(entry) == c.rest; }))
            << "the field holds '" << p.text(entry) << "' after pasting " << c.clip.substr(0, 20);
    }
    // Echoed as typed lines are, and walkable in the history.
    EXPECT_TRUE(p.waitForPane("puts [x]\r\ny\r\n" + longLine + "\r\nputs nul\r\n")) << p.paneText();
    // The 2,000-byte line is too long to be recalled whole into the field.
    clearField(p);
    keyShows(p, "up", "puts nul");
    keyShows(p, "up", "y");
}

} // namespace

namespace {

TEST(ConsolePaste, TenThousandLinesAllRunInOrderWhileTheInterpreterIsNotReading) {
    Program p; // the real console launcher and tclsh
    ASSERT_NE(p.frame(), 0u);
    ASSERT_TRUE(p.waitForPane("% "));
    // The first line keeps the interpreter from reading until the test says go.
    std::string clip = "while {![file exists go]} {after 20}\n";
    for (int i = 0; i < 10000; ++i)
        clip += "lappend seq " + std::to_string(i) + ";list\n";
    clip += "puts \"done [expr {$seq eq [lsort -integer $seq]}] [llength $seq]\"\n";
    p.setClipboard(clip);
    p.must("key v tap ctrl");
    // The window still answers typing while the lines wait for the interpreter.
    p.must("type typed meanwhile");
    unsigned long entry = p.entry();
    ASSERT_TRUE(p.waitUntil([&] { return p.text(entry) == "typed meanwhile"; }))
        << "the field holds '" << p.text(entry) << "'";
    EXPECT_NE(p.must("tail " + std::to_string(p.pane()) + " 200").find("lappend seq 9999;list\r\n"),
              std::string::npos);
    std::ofstream(p.dir() + "/go").put('\n');
    EXPECT_TRUE(p.waitForPane("done 1 10000\n", 120000))
        << p.must("tail " + std::to_string(p.pane()) + " 300");
}

} // namespace
