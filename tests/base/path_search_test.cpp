// Where programs are found: PATH read as exec reads it, what counts as a
// program, and the program's own folder.
#include "base/path_search.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Folders = std::vector<std::string>;

// An empty element, be it first, last or between two colons, stands for the current folder. An
// empty value is one such element and gives ".", while a null pointer, PATH not being set, gives
// the default folders.
TEST(PathSearch, FoldersOfAPathValue) {
    struct Case {
        const char* path;
        Folders folders;
    } cases[] = {
        {"/a:/b", {"/a", "/b"}},
        {"/a::/b", {"/a", ".", "/b"}},
        {":/a", {".", "/a"}},
        {"/a:", {"/a", "."}},
        {"", {"."}},
        {nullptr, {"/bin", "/usr/bin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path ? c.path : "(unset)");
        EXPECT_EQ(base::pathFolders(c.path), c.folders);
    }
}

TEST(PathSearch, OnlyRegularFilesWithTheRightToRunCountAsPrograms) {
    qvtest::ScratchDir dir;
    fs::path tool = dir.write("tool", "#!/bin/sh\n");
    fs::permissions(tool, fs::perms::owner_all);
    fs::path data = dir.write("data", "text\n");
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directory(dir.path() / "folder");
    fs::path fifo = dir.path() / "fifo";
    // The fifo has the run bit, so only its type can rule it out. It still counts as
    // NotExecutable, whereas a folder counts as Missing, just like a name that is not there.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0700), 0);
    EXPECT_EQ(base::programFile(tool), base::ProgramFile::Executable);
    EXPECT_EQ(base::programFile((dir.path() / "folder").string()), base::ProgramFile::Missing);
    EXPECT_EQ(base::programFile((dir.path() / "none").string()), base::ProgramFile::Missing);
    EXPECT_EQ(base::programFile(fifo), base::ProgramFile::NotExecutable);
    if (::geteuid() != 0) { // root may run what no one else may
        EXPECT_EQ(base::programFile(data), base::ProgramFile::NotExecutable);
    }
}

// A slash at the folder's end is not doubled, and one that lacks is added.
TEST(PathSearch, NamesInFolders) {
    EXPECT_EQ(base::inFolder("/x/", "y"), "/x/y");
    EXPECT_EQ(base::inFolder("/x", "y"), "/x/y");
}

TEST(PathSearch, OwnFolderHoldsThisTestProgram) {
    const std::string& own = base::ownFolder();
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(own.front(), '/');
    // Ties the test to its program's file name: it fails if the binary is not called base_tests.
    EXPECT_TRUE(fs::exists(fs::path(own) / "base_tests"));
}

} // namespace
