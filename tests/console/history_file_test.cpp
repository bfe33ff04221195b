// The history file: read what can be read, never write over what cannot,
// and never leave a torn file, with several windows writing at once.
#include "console/console.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Binary mode and a whole-buffer copy give the exact bytes, so the tests can compare a file before
// and after a refused save.
std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The overload with an error code returns false instead of throwing, which the link to itself
// needs. Tests ask this before calling slurp, because opening a pipe that has no writer would
// block.
bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Returns the lines even when the file is unusable, since some tests check that the readable part
// still comes through; the state goes to hf when the caller wants it.
std::vector<std::string> load(const fs::path& p, HISTFILE* hf = nullptr) {
    std::vector<std::string> lines;
    HISTFILE got = HistoryFileLoad(p.c_str(), lines);
    if (hf)
        *hf = got;
    return lines;
}

// A relative or empty XDG_STATE_HOME counts as not set. With no HOME either, HistoryFilePath
// returns FALSE and the path is not looked at.
TEST(HistoryFile, PathFollowsXdgStateHomeElseHome) {
    struct Case {
        const char* state;
        const char* home;
        const char* path; // nullptr: none
    } cases[] = {
        {"/s", "/h", "/s/quorvex/history"},
        {nullptr, "/h", "/h/.local/state/quorvex/history"},
        {"relative", "/h", "/h/.local/state/quorvex/history"},
        {"", "/h", "/h/.local/state/quorvex/history"},
        {nullptr, nullptr, nullptr},
    };
    std::string oldState = getenv("XDG_STATE_HOME") ? getenv("XDG_STATE_HOME") : "";
    std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    for (auto& c : cases) {
        c.state ? setenv("XDG_STATE_HOME", c.state, 1) : unsetenv("XDG_STATE_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        std::string path;
        BOOL found = HistoryFilePath(path);
        EXPECT_EQ(found, c.path != nullptr);
        if (c.path) {
            EXPECT_EQ(path, c.path);
        }
    }
    setenv("XDG_STATE_HOME", oldState.c_str(), 1);
    setenv("HOME", oldHome.c_str(), 1);
}

TEST(HistoryFile, SaveCreatesAPrivateFileInNewFolders) {
    qvtest::ScratchDir dir;
    fs::path file = dir.path() / "state" / "quorvex" / "history";
    HISTFILE hf;
    // A file that does not exist yet is HF_MISSING, not HF_UNUSABLE; the difference matters
    // because saving is refused for the latter.
    EXPECT_TRUE(load(file, &hf).empty());
    EXPECT_EQ(hf, HF_MISSING);
    ASSERT_TRUE(HistoryFileSave(file.c_str(), {"set a 1", "puts \"é ✓\""}));
    EXPECT_EQ(slurp(file), "set a 1\nputs \"é ✓\"\n");
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions: 0600 for the file
    // and 0700 for the folder made to hold it, so other users can read neither.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(file.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(load(file, &hf), (std::vector<std::string>{"set a 1", "puts \"é ✓\""}));
    EXPECT_EQ(hf, HF_READ);
}

TEST(HistoryFile, EachSaveAddsToWhatTheFileHoldsAndKeepsTheNewest) {
    qvtest::ScratchDir dir;
    fs::path file = dir.path() / "history";
    // Two windows that loaded the same file each add their own lines.
    ASSERT_TRUE(HistoryFileSave(file.c_str(), {"a", "b"}));
    // b is already the file's last line, so this save adds only c, and the file ends up with one
    // b.
    ASSERT_TRUE(HistoryFileSave(file.c_str(), {"b", "c"}));
    ASSERT_TRUE(HistoryFileSave(file.c_str(), {"d"}));
    EXPECT_EQ(slurp(file), "a\nb\nc\nd\n");

    std::deque<std::string> many;
    for (int i = 0; i < HISTORY_MAX; ++i)
        many.push_back("n" + std::to_string(i));
    // The file held a to d before. A full history of new lines pushes those four out, which makes
    // n0 the oldest line left.
    ASSERT_TRUE(HistoryFileSave(file.c_str(), many));
    auto lines = load(file);
    ASSERT_EQ(lines.size(), size_t(HISTORY_MAX));
    EXPECT_EQ(lines.front(), "n0");
    // Nothing but the file itself and its lock is left beside it.
    std::vector<std::string> names;
    // directory_iterator gives no fixed order, hence the sort before the comparison.
    for (auto& e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"history", "history.lock"}));
}

TEST(HistoryFile, EntriesTheFileCannotHoldAreLeftOut) {
    qvtest::ScratchDir dir;
    fs::path file = dir.path() / "history";
    // One bad entry is dropped without failing the save, and the entries on both sides of it are
    // kept. The file stays valid, so it reads back as HF_READ.
    ASSERT_TRUE(HistoryFileSave(file.c_str(), {"ok 1", "bad \xff", "ok 2"}));
    HISTFILE hf;
    EXPECT_EQ(load(file, &hf), (std::vector<std::string>{"ok 1", "ok 2"}));
    EXPECT_EQ(hf, HF_READ);
}

// A command of several lines is one entry, in the file too; a file of
// older versions, with one line an entry, reads as it always did.
TEST(HistoryFile, ACommandOfSeveralLinesIsOneEntryAndOldFilesReadAsBefore) {
    qvtest::ScratchDir dir;
    std::string thousand;
    // The newline goes before each line but the first, so the entry has 1000 lines and no newline
    // at its end.
    for (int i = 0; i < 1000; ++i)
        thousand += (i ? "\n" : "") + std::string("set v") + std::to_string(i) + " 1";
    // A case either writes file as raw bytes or, when that is empty, goes through HistoryFileSave
    // with saved. The raw files show the format: each further line of an entry begins with \x1f.
    // The literals are split after \x1e and \x1f because a hex escape takes in all hex digits that
    // follow, such as the f of "first".
    struct Case {
        const char* name;
        std::string file;               // written as it is, then read
        std::vector<std::string> saved; // or saved, then read back
        std::vector<std::string> read;
    } cases[] = {
        {"an older file",
         "puts \"a\\nb\"\nset x {\\}\n\tindented\n# {\n",
         {},
         {"puts \"a\\nb\"", "set x {\\}", "\tindented", "# {"}},
        {"an older file's lone line of a block",
         "proc p {} {\n    return 1\n}\n",
         {},
         {"proc p {} {", "    return 1", "}"}},
        {"blocks",
         "",
         {"one", "proc p {} {\n    return 1\n}", "two"},
         {"one", "proc p {} {\n    return 1\n}", "two"}},
        {"a block with an empty line", "", {"proc p {} {\n\n}"}, {"proc p {} {\n\n}"}},
        {"entries that begin with a separator",
         "",
         {"\x1e"
          "first",
          "\x1f"
          "second",
          "a\n\x1f"
          "b\n\x1e"
          "c"},
         {"\x1e"
          "first",
          "\x1f"
          "second",
          "a\n\x1f"
          "b\n\x1e"
          "c"}},
        {"a block of 1000 lines", "", {"before", thousand, "after"}, {"before", thousand, "after"}},
        {"blocks with a NUL or not UTF-8 are refused",
         "",
         {"ok", std::string("a\nb\0c", 5), "x\n\xff\xfe", "still"},
         {"ok", "still"}},
        {"the lines of a block whose first line was cut off",
         "\x1f"
         "lost\n\x1f"
         "too\nkept\n",
         {},
         {"kept"}},
    };
    for (const Case& c : cases) {
        fs::path file = dir.path() / (std::string(c.name) + ".history");
        if (!c.file.empty())
            std::ofstream(file, std::ios::binary) << c.file;
        else
            ASSERT_TRUE(HistoryFileSave(file.c_str(), {c.saved.begin(), c.saved.end()})) << c.name;
        HISTFILE hf;
        EXPECT_EQ(load(file, &hf), c.read) << c.name;
        // Lines whose entry lost its beginning are skipped, but the file still counts as read and
        // may be written, unlike one with bytes that are not UTF-8.
        EXPECT_EQ(hf, HF_READ) << c.name;
        // And it stays so through the next save.
        ASSERT_TRUE(HistoryFileSave(file.c_str(), {"next"})) << c.name;
        std::vector<std::string> again = c.read;
        again.push_back("next");
        EXPECT_EQ(load(file), again) << c.name;
    }
}

// Three things must hold for each case: the good lines are still returned, the state is
// HF_UNUSABLE, and a save returns false and leaves the bytes as they were. Rewriting such a file
// from the readable lines alone would lose the rest for good.
TEST(HistoryFile, AFileThatCannotBeParsedIsReadAsFarAsPossibleAndNeverWritten) {
    qvtest::ScratchDir dir;
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path&)> make;
        std::vector<std::string> readable;
    } cases[] = {
        {"not UTF-8",
         [](const fs::path& p) {
             std::ofstream(p, std::ios::binary) << "puts a\n\xc3\x28 broken\nputs b\n";
             return p;
         },
         {"puts a", "puts b"}},
        {"a NUL inside",
         [](const fs::path& p) {
             // The length is given because a plain literal would end at the NUL; the six bytes are
             // x, NUL, y, newline, z, newline.
             std::ofstream(p, std::ios::binary) << std::string("x\0y\nz\n", 6);
             return p;
         },
         {"z"}},
        {"a block's line not UTF-8",
         [](const fs::path& p) {
             // The bad byte is in the second line of the block, and the whole block is left out,
             // not just that line; a and b around it remain.
             std::ofstream(p, std::ios::binary) << "a\nproc p {} {\n\x1f\xff\n\x1f}\nb\n";
             return p;
         },
         {"a", "b"}},
        {"a folder",
         [](const fs::path& p) {
             fs::create_directory(p);
             return p;
         },
         {}},
        {"a link to itself",
         [](const fs::path& p) {
             // The target is the link's own name in the same folder, so opening it fails with too
             // many levels of links instead of reporting a missing file.
             fs::create_symlink(p.filename(), p);
             return p;
         },
         {}},
        {"a pipe",
         [](const fs::path& p) {
             // Nobody writes to this pipe. A plain blocking open for reading would hang, so the
             // loader has to give up on it without waiting.
             mkfifo(p.c_str(), 0600);
             return p;
         },
         {}},
        {"huge, with no line end in its newest part",
         [](const fs::path& p) {
             std::ofstream(p) << "puts a\n";
             // Growing the file fills it with zero bytes, so the one line end is 17 MiB before the
             // end. No line can be made out in the newest part, and "puts a" is too far back to be
             // returned.
             fs::resize_file(p, 17 * 1024 * 1024);
             return p;
         },
         {}},
    };
    for (auto& c : cases) {
        fs::path file = c.make(dir.path() / (std::string(c.name) + ".history"));
        // Read only for regular files, as slurp would block on the pipe; for the others there are
        // no bytes to compare.
        std::string before = isFile(file) ? slurp(file) : "";
        HISTFILE hf;
        EXPECT_EQ(load(file, &hf), c.readable) << c.name;
        EXPECT_EQ(hf, HF_UNUSABLE) << c.name;
        EXPECT_FALSE(HistoryFileSave(file.c_str(), {"new line"})) << c.name;
        if (isFile(file)) {
            EXPECT_EQ(slurp(file), before) << c.name;
        }
    }
}

// The writer never writes what the reader would leave out: whatever is
// sent, the next start reads the newest lines, and saving goes on.
TEST(HistoryFile, HugeLinesNeverMakeAFileTooLargeToReadBack) {
    qvtest::ScratchDir dir;
    fs::path file = dir.path() / "history";
    const std::size_t mib = 1024 * 1024;
    struct Case {
        std::size_t length; // of each sent line
        int count;
        bool kept;
    } cases[] = {
        {mib, 17, false},                     // a paste of 1 MB lines
        {HISTORY_ENTRY_MAX + 1, 1100, false}, // just too long for the file
        {HISTORY_ENTRY_MAX, 1100, true},      // the longest kept, a full history of them
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " x " + std::to_string(c.count));
        // Each size starts without a file, so lines kept from the case before cannot count in this
        // one.
        fs::remove(file);
        std::deque<std::string> lines;
        for (int i = 0; i < c.count; ++i) {
            std::string n = std::to_string(i) + " ";
            // The number is part of the length, so the line is exactly c.length bytes long. It
            // also makes every line different, so none can be dropped as a repeat of its
            // neighbour.
            lines.push_back(n + std::string(c.length - n.size(), 'x'));
        }
        lines.push_back("set after 1");
        ASSERT_TRUE(HistoryFileSave(file.c_str(), lines));
        // 16 MiB is the most the writer may leave. In the first case 17 lines of 1 MiB would go
        // past it if they were written.
        EXPECT_LE(fs::file_size(file), std::size_t{16} * mib);
        // This save has to read the file just written; had that been too large to read back in
        // full, lines would be missing below.
        ASSERT_TRUE(HistoryFileSave(file.c_str(), {"set later 2"}));
        HISTFILE hf;
        auto read = load(file, &hf);
        EXPECT_EQ(hf, HF_READ);
        ASSERT_GE(read.size(), 2u);
        EXPECT_EQ(read[read.size() - 2], "set after 1");
        EXPECT_EQ(read.back(), "set later 2");
        // Lines over the limit vanish, leaving the two short ones. Lines exactly at the limit are
        // kept, so the history is full and the two short ones are its newest.
        EXPECT_EQ(read.size(), c.kept ? std::size_t(HISTORY_MAX) : 2u);
    }
}

// A file that grew too large (an older version, another program) gives its
// newest lines and is written smaller, instead of ending history for good.
TEST(HistoryFile, ATooLargeHistoryGivesItsNewestLinesAndIsRewritten) {
    qvtest::ScratchDir dir;
    fs::path file = dir.path() / "history";
    {
        std::ofstream f(file, std::ios::binary);
        // The long first line and the lines after it bring the file past 17 MiB, over the 16 MiB
        // that a save may leave. The block closes the stream, so all of it is on disk before the
        // load.
        f << "first " << std::string(1024 * 1024, 'y') << "\n";
        for (int i = 0; f.tellp() < 17 * 1024 * 1024; ++i)
            f << "puts " << i << " " << std::string(100, 'z') << "\n";
        f << "newest\n";
    }
    HISTFILE hf;
    auto read = load(file, &hf);
    // Size alone does not make a file unusable: there are whole lines near its end, so it is
    // HF_READ and may be saved. The zero-filled file above, with no line end there, is refused.
    EXPECT_EQ(hf, HF_READ);
    ASSERT_EQ(read.size(), std::size_t(HISTORY_MAX));
    EXPECT_EQ(read.back(), "newest");
    ASSERT_TRUE(HistoryFileSave(file.c_str(), {"after"}));
    read = load(file, &hf);
    EXPECT_EQ(hf, HF_READ);
    EXPECT_EQ(read.back(), "after");
    EXPECT_EQ(read[read.size() - 2], "newest");
    // After the save only the newest HISTORY_MAX short lines remain, so the file shrinks from 17
    // MiB to less than one.
    EXPECT_LT(fs::file_size(file), std::size_t{1024} * 1024);
}

// A save killed between making its file and renaming it leaves that file;
// the next save sweeps it (and nothing else).
TEST(HistoryFile, FilesOfAKilledSaveAreSweptByTheNext) {
    qvtest::ScratchDir dir;
    fs::path file = dir.path() / "history";
    // What is swept is "history." and six letters or digits, the form mkstemp gives. "notes" has
    // five, "abcdefg" seven and "lock" four, so those files stay.
    dir.write("history.a1B2c3", std::string(1000, 'x'));
    dir.write("history.Zz9yY8", "partial");
    dir.write("history.notes", "mine");
    dir.write("history.abcdefg", "mine");
    ASSERT_TRUE(HistoryFileSave(file.c_str(), {"set a 1"}));
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"history", "history.abcdefg", "history.lock",
                                               "history.notes"}));
}

TEST(HistoryFile, AFileWithoutReadPermissionIsNotWritten) {
    // Permission bits do not keep root from reading, so the file would simply load and the test
    // would prove nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    qvtest::ScratchDir dir;
    fs::path file = dir.write("history", "secret\n");
    // 0200 lets the owner write but not read. Opening for writing alone would succeed, so the
    // refusal has to come from the failed read.
    chmod(file.c_str(), 0200);
    HISTFILE hf;
    EXPECT_TRUE(load(file, &hf).empty());
    EXPECT_EQ(hf, HF_UNUSABLE);
    EXPECT_FALSE(HistoryFileSave(file.c_str(), {"new"}));
    // Read permission is given back so that slurp can show the contents were left alone.
    chmod(file.c_str(), 0600);
    EXPECT_EQ(slurp(file), "secret\n");
}

TEST(HistoryFile, WindowsSavingAtOnceLoseNothingAndNeverTearTheFile) {
    qvtest::ScratchDir dir;
    fs::path file = dir.path() / "history";
    const int kWriters = 3, kSaves = 40;
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
        // Real processes are used, as separate windows are, so the saves must exclude each other
        // across processes and not merely between threads.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Each save adds a single line. If two writers read the same old file and both
            // replaced it, one line would be lost and the count at the end would fall short.
            for (int i = 0; i < kSaves; ++i)
                if (!HistoryFileSave(file.c_str(),
                                     {"w" + std::to_string(w) + " " + std::to_string(i)}))
                    _exit(1);
            // _exit skips the exit handlers and the flushing of buffers copied from the parent,
            // and no destructor runs, so the child cannot remove the scratch folder the others
            // still use.
            _exit(0);
        }
        writers.push_back(pid);
    }
    // Meanwhile every read finds a whole file.
    int reads = 0;
    bool torn = false;
    for (size_t left = writers.size(); left > 0;) {
        HISTFILE hf;
        auto lines = load(file, &hf);
        ++reads;
        // Early reads may come before the first save and give HF_MISSING, which is fine; only
        // HF_UNUSABLE counts as torn.
        torn |= hf == HF_UNUSABLE;
        for (auto it = writers.begin(); it != writers.end(); ++it) {
            int status = 0;
            // WNOHANG keeps the loop reading while writers still run. A finished writer's entry is
            // set to 0 and skipped from then on, because waitpid with 0 would wait for any child
            // in the process group.
            if (*it > 0 && waitpid(*it, &status, WNOHANG) == *it) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                *it = 0;
                --left;
            }
        }
    }
    EXPECT_FALSE(torn);
    auto lines = load(file);
    // 3 writers with 40 saves each make 120 lines; fewer would mean that one save overwrote
    // another.
    ASSERT_EQ(lines.size(), size_t(kWriters * kSaves)) << "after " << reads << " reads";
    // Each writer's lines are all there, in its order.
    for (int w = 0; w < kWriters; ++w) {
        // next is the number expected from this writer. Lines of other writers may stand between,
        // but its own must run 0, 1, 2 and so on without a gap or a repeat.
        int next = 0;
        for (auto& l : lines)
            if (l.rfind("w" + std::to_string(w) + " ", 0) == 0) {
                EXPECT_EQ(l, "w" + std::to_string(w) + " " + std::to_string(next++));
            }
        // Catches lines missing at the end, which the comparison inside the loop cannot notice.
        EXPECT_EQ(next, kSaves);
    }
}

} // namespace
