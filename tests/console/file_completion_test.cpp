// File names the window completes itself: which word is a file name, how it
// reads, and the literal words it completes to.
#include "console/console.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Checks which word of a typed command counts as a file name and which names on disk complete it.
// The first test works on strings alone, where word keeps its backslashes as typed and name has
// them resolved. The others give FileCandidates this process's id and a partial path, against a
// scratch tree that the fixture builds before each test and removes afterwards.
TEST(FileCompletionWord, OnlyAWordThatCanNameAFileIsTaken) {
    struct Case {
        const char* before;
        bool taken;
        const char* word;
        const char* name;
    } cases[] = {
        {"source my\\ dir/a", true, "my\\ dir/a", "my dir/a"},
        {"open ~/no", true, "~/no", "~/no"},
        {"puts [open a\\[b", true, "a\\[b", "a[b"},
        {"set x {ab", true, "ab", "ab"},
        {"set x \"ab", true, "ab", "ab"},
        {"file exists x;  lo", false, "", ""}, // a command
        {"zebr", false, "", ""},               // a command
        {"puts [zeb", false, "", ""},          // a command
        {"puts $my", false, "", ""},           // a variable
        {"source ", false, "", ""},            // no word yet
        {"source a\\tb", false, "", ""},       // an escape left to Tcl
        {"source a\\x41", false, "", ""},      // an escape left to Tcl
    };
    for (const auto& c : cases) {
        std::string word, name;
        EXPECT_EQ(FileCompletionWord(c.before, word, name), c.taken) << c.before;
        if (c.taken) {
            EXPECT_EQ(word, c.word) << c.before;
            EXPECT_EQ(name, c.name) << c.before;
        }
    }
}

class FileCandidatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so the template must be a writable array.
        char tmpl[] = "/tmp/qv-files-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        fs::create_directories(dir_ / "my dir");
        for (const char* name : {"my dir/a [b]$c.tcl", "my dir/ab{c}.tcl", "my dir/.hidden",
                                 "my dir/other", "top.tcl"})
            std::ofstream(dir_ / name) << "\n";
        // Shares the prefix "a" with two files, so one lookup must return both kinds, with a slash
        // only after the folder.
        fs::create_directories(dir_ / "my dir" / "alpha");
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(FileCandidatesTest, NamesComeQuotedAsLiteralWordsWithFoldersMarked) {
    std::string base = dir_.string() + "/my dir/";
    std::string quoted = QuoteFileWord(base);
    // The comparison depends on order: after the shared "a" come a blank, "b" and "l", which is
    // byte order.
    EXPECT_EQ(FileCandidates(getpid(), base + "a"),
              (std::vector<std::string>{quoted + "a\\ \\[b\\]\\$c.tcl", quoted + "ab\\{c\\}.tcl",
                                        quoted + "alpha/"}));
    // Hidden names only when the word asks for them.
    EXPECT_EQ(FileCandidates(getpid(), base + ".h"),
              (std::vector<std::string>{quoted + ".hidden"}));
    // The four are the two .tcl files, "other" and "alpha"; ".hidden" is not counted.
    EXPECT_EQ(FileCandidates(getpid(), base).size(), 4u);
    EXPECT_TRUE(FileCandidates(getpid(), base + "zzz").empty());
    EXPECT_TRUE(FileCandidates(getpid(), dir_.string() + "/missing/a").empty());
}

// A backslash before a newline would make Tcl read a blank.
TEST_F(FileCandidatesTest, ControlCharactersComeAsEscapes) {
    std::ofstream(dir_ / "two\nlines\t.tcl") << "\n";
    std::string base = dir_.string() + "/";
    EXPECT_EQ(FileCandidates(getpid(), base + "tw"),
              (std::vector<std::string>{QuoteFileWord(base) + "two\\u000Alines\\u0009.tcl"}));
}

TEST_F(FileCandidatesTest, TildeMeansTheHomeFolderAndStaysAsTyped) {
    const char* home = std::getenv("HOME");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    std::string saved = home ? home : "";
    setenv("HOME", dir_.c_str(), 1);
    EXPECT_EQ(FileCandidates(getpid(), "~/to"), (std::vector<std::string>{"~/top.tcl"}));
    EXPECT_EQ(FileCandidates(getpid(), "~"), (std::vector<std::string>{"~/"}));
    // The environment belongs to the whole process, so later tests would otherwise see the scratch
    // folder as home.
    if (home)
        setenv("HOME", saved.c_str(), 1);
    else
        unsetenv("HOME");
}

} // namespace
