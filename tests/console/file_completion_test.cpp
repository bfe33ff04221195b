// File names the window completes itself: which word is a file name, how it
// reads, and the literal words it completes to.
#include "console/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// word is the text as typed and name is the file name it stands for: a\[b is kept as the word but
// names a[b. A quote or brace that opens the word belongs to neither, so {ab gives ab for both.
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
        // For a refused word only the return value is checked; what word and name then hold is
        // left open.
        if (c.taken) {
            EXPECT_EQ(word, c.word) << c.before;
            EXPECT_EQ(name, c.name) << c.before;
        }
    }
}

// Gives each test a fresh folder with names that Tcl would misread unless quoted (a blank,
// brackets, a dollar sign, braces), one hidden name and one subfolder.
class FileCandidatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/qv-files-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        fs::create_directories(dir_ / "my dir");
        for (const char* name : {"my dir/a [b]$c.tcl", "my dir/ab{c}.tcl", "my dir/.hidden",
                                 "my dir/other", "top.tcl"})
            std::ofstream(dir_ / name) << "\n";
        fs::create_directories(dir_ / "my dir" / "alpha");
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// The test passes its own process id, so its own environment and folders are the ones in play.
TEST_F(FileCandidatesTest, NamesComeQuotedAsLiteralWordsWithFoldersMarked) {
    std::string base = dir_.string() + "/my dir/";
    // The folder's own name has a blank, so the expected words need the quoted form of the whole
    // prefix, while the argument is the plain name.
    std::string quoted = QuoteFileWord(base);
    // The order is by byte (blank, then b, then l), since a folder may be read in any order. The
    // subfolder ends in a slash so that completion can go on inside it.
    EXPECT_EQ(FileCandidates(getpid(), base + "a").vstr,
              (std::vector<std::string>{quoted + "a\\ \\[b\\]\\$c.tcl", quoted + "ab\\{c\\}.tcl",
                                        quoted + "alpha/"}));
    // Hidden names only when the word asks for them.
    EXPECT_EQ(FileCandidates(getpid(), base + ".h").vstr,
              (std::vector<std::string>{quoted + ".hidden"}));
    // The four are the two .tcl files, other and alpha; .hidden is not counted either.
    EXPECT_EQ(FileCandidates(getpid(), base).cTotal, 4u);
    // No match and a missing folder look the same to the caller: an empty list.
    EXPECT_TRUE(FileCandidates(getpid(), base + "zzz").vstr.empty());
    EXPECT_TRUE(FileCandidates(getpid(), dir_.string() + "/missing/a").vstr.empty());
}

// A backslash before a newline would make Tcl read a blank.
TEST_F(FileCandidatesTest, ControlCharactersComeAsEscapes) {
    std::ofstream(dir_ / "two\nlines\t.tcl") << "\n";
    std::string base = dir_.string() + "/";
    EXPECT_EQ(FileCandidates(getpid(), base + "tw").vstr,
              (std::vector<std::string>{QuoteFileWord(base) + "two\\u000Alines\\u0009.tcl"}));
}

// The common beginning is over every name, not only those listed, and
// never ends inside an escape.
TEST_F(FileCandidatesTest, TheCommonBeginningCoversAllNamesThoughOnlyAThousandAreListed) {
    fs::create_directories(dir_ / "many");
    // Runs to 1000 inclusive, which makes 1001 names from fa0000 to fa1000; with fb the total is
    // 1002.
    for (int i = 0; i <= 1000; ++i) {
        char name[16];
        snprintf(name, sizeof name, "fa%04d", i);
        std::ofstream(dir_ / "many" / name) << "\n";
    }
    std::ofstream(dir_ / "many" / "fb") << "\n";
    std::string base = dir_.string() + "/many/";
    CANDIDATES cand = FileCandidates(getpid(), base + "f");
    EXPECT_EQ(cand.cTotal, 1002u);
    ASSERT_EQ(cand.vstr.size(), std::size_t(CANDIDATES_SHOWN));
    EXPECT_EQ(cand.vstr.front(), QuoteFileWord(base + "fa0000"));
    // fb sorts last and is not listed, yet it must shorten the beginning to f.
    EXPECT_EQ(cand.strCommon, QuoteFileWord(base + "f"));
    // The names fa0000 to fa0999 alone would share fa0; fa1000, which comes after them, keeps the
    // answer at fa.
    EXPECT_EQ(FileCandidates(getpid(), base + "fa").strCommon, QuoteFileWord(base + "fa"));
    // Only fa1000 fits, so the common beginning is the whole name.
    EXPECT_EQ(FileCandidates(getpid(), base + "fa1").strCommon, QuoteFileWord(base + "fa1000"));

    std::ofstream(dir_ / "x\ny") << "\n";
    std::ofstream(dir_ / "x\vz") << "\n";
    EXPECT_EQ(FileCandidates(getpid(), dir_.string() + "/x").strCommon,
              QuoteFileWord(dir_.string() + "/x"));
}

// A candidate names exactly the file it shows: the interpreter reads names
// in its locale's encoding and typed lines as UTF-8.
TEST_F(FileCandidatesTest, OnlyNamesTheInterpreterReadsBackAreOffered) {
    // The name with \xff\xfe is not valid UTF-8 and is expected in none of the locales; the one
    // with \xc3\xa9 is expected only under C.UTF-8.
    std::ofstream(dir_ / "lk_ok.tcl") << "\n";
    std::ofstream(dir_ / "lk\xff\xfe.tcl") << "\n";
    std::ofstream(dir_ / "lk\xc3\xa9.tcl") << "\n";
    std::string base = dir_.string() + "/";
    struct Case {
        const char* locale;
        std::vector<std::string> names;
    } cases[] = {
        {"C.UTF-8", {"lk_ok.tcl", "lk\xc3\xa9.tcl"}},
        {"C", {"lk_ok.tcl"}},
        {"POSIX", {"lk_ok.tcl"}},
    };
    const char* saved = std::getenv("LC_ALL");
    // The value is copied because the setenv calls below may invalidate saved, which is afterwards
    // used only to tell set from unset.
    std::string savedValue = saved ? saved : "";
    for (const Case& c : cases) {
        // LC_ALL overrides the other locale variables, so the result does not depend on how the
        // machine is set up.
        setenv("LC_ALL", c.locale, 1);
        std::vector<std::string> quoted;
        for (const std::string& name : c.names)
            quoted.push_back(QuoteFileWord(base + name));
        EXPECT_EQ(FileCandidates(getpid(), base + "lk").vstr, quoted) << c.locale;
    }
    if (saved)
        setenv("LC_ALL", savedValue.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST_F(FileCandidatesTest, TildeMeansTheHomeFolderAndStaysAsTyped) {
    const char* home = std::getenv("HOME");
    std::string saved = home ? home : "";
    // HOME points to the scratch folder, so top.tcl is found there while the candidate keeps the
    // tilde instead of the full path.
    setenv("HOME", dir_.c_str(), 1);
    EXPECT_EQ(FileCandidates(getpid(), "~/to").vstr, (std::vector<std::string>{"~/top.tcl"}));
    // A lone tilde completes to the folder itself, with the slash that allows typing to go on.
    EXPECT_EQ(FileCandidates(getpid(), "~").vstr, (std::vector<std::string>{"~/"}));
    if (home)
        setenv("HOME", saved.c_str(), 1);
    else
        unsetenv("HOME");
}

} // namespace
