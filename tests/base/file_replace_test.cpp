// Files replaced whole, and the private folders made above them.
#include "base/file_replace.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A write that fails (here: larger than the process may write) leaves the
// old file as it was, and nothing beside it.
TEST(ReplaceFile, AFailedWriteKeepsTheOldFile) {
    qvtest::ScratchDir dir;
    fs::path file = dir.write("saved.txt", "old text\n");
    ASSERT_TRUE(base::replaceFile(file.string(), "new text\n", 0640));
    EXPECT_EQ(fs::file_size(file), 9u);
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &small);
        bool done = base::replaceFile(file.string(), std::string(100000, 'x'), 0640);
        _exit(done ? 1 : errno == EFBIG ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported done, 2: another error";
    std::ifstream in(file);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "new text\n");
    size_t files = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1u);
}

TEST(ReplaceFile, AReplacedFileHasTheNewBytesAndModeAndNoTemporaryBeside) {
    qvtest::ScratchDir dir;
    fs::path file = dir.path() / "kept";
    ASSERT_TRUE(base::replaceFile(file.string(), std::string("a\0b", 3), 0600));
    ASSERT_TRUE(base::replaceFile(file.string(), "second", 0644));
    std::ifstream in(file, std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "second");
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(ReplaceFile, AMissingFolderFailsWithErrnoAndLeavesNothing) {
    qvtest::ScratchDir dir;
    errno = 0;
    EXPECT_FALSE(base::replaceFile((dir.path() / "none/file").string(), "x", 0600));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(MakeFoldersAbove, MakesEachMissingFolderPrivateAndLeavesTheFileToTheCaller) {
    qvtest::ScratchDir dir;
    fs::create_directory(dir.path() / "there");
    fs::permissions(dir.path() / "there", fs::perms::owner_all | fs::perms::group_read);
    ASSERT_TRUE(base::makeFoldersAbove((dir.path() / "there/a/b/file").string()));
    for (const char* made : {"there/a", "there/a/b"}) {
        struct stat st;
        ASSERT_EQ(stat((dir.path() / made).c_str(), &st), 0) << made;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << made;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
    }
    // A folder there before keeps its mode.
    EXPECT_EQ(fs::status(dir.path() / "there").permissions(),
              fs::perms::owner_all | fs::perms::group_read);
    EXPECT_FALSE(fs::exists(dir.path() / "there/a/b/file"));

    dir.write("plain", "a file where a folder would go");
    errno = 0;
    EXPECT_FALSE(base::makeFoldersAbove((dir.path() / "plain/sub/file").string()));
    EXPECT_EQ(errno, ENOTDIR);
}

} // namespace
