// Files replaced whole, and the private folders made above them.
#include "base/file_replace.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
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
    // This first replacement succeeds and sets the stage: its text and mode are the old file that
    // the failing write below has to leave alone.
    ASSERT_TRUE(base::replaceFile(file.string(), "new text\n", 0640));
    EXPECT_EQ(fs::file_size(file), 9u);
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // The size limit goes on a child, because a lowered hard limit cannot be raised again without
    // privilege and would hamper the tests that follow.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // By default SIGXFSZ ends the process at the limit. Ignored, it lets the write fail with
        // EFBIG, which the code under test can then report.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &small);
        bool done = base::replaceFile(file.string(), std::string(100000, 'x'), 0640);
        // _exit skips the exit handlers and buffers copied from the parent. The answer travels as
        // the exit status: 0 only for a failure whose errno is still EFBIG after replaceFile has
        // cleaned up.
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
    // Only saved.txt may be left; a second entry would be the half-written new file.
    EXPECT_EQ(files, 1u);
}

// A disk that fills up while the new file is written, as a save of a large
// pane meets one: a tmpfs of 64 KiB mounted over a folder in a mount
// namespace of a child's own (as root, or as a user where the system lets
// users have namespaces; otherwise the test is skipped).
TEST(ReplaceFile, AFullDiskKeepsTheOldFile) {
    qvtest::ScratchDir dir;
    fs::path disk = dir.path() / "disk";
    fs::create_directory(disk);
    // The child cannot report through gtest, so each outcome has its own exit status, which the
    // parent turns into a pass, a failure or a skip.
    enum {
        kKept = 0,
        kReportedDone = 1,
        kOtherError = 2,
        kChanged = 3,
        kLeftOver = 4,
        kNoDisk = 77
    };
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Read before unshare: in a new user namespace without a mapping, getuid and getgid give
        // the overflow ids instead of the real ones.
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        // A mount namespace alone needs privilege. Without it, a user namespace made along with it
        // grants the right to mount inside.
        if (unshare(CLONE_NEWNS) != 0) {
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                _exit(kNoDisk);
            auto put = [](const char* file, const std::string& line) {
                std::ofstream(file) << line;
            };
            // The kernel refuses an unprivileged write to gid_map until setgroups is denied, so
            // this line comes first. Each map then covers one id: for user 1000 the line is "0
            // 1000 1", root inside and 1000 outside.
            put("/proc/self/setgroups", "deny");
            put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
            put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
        }
        // Private first: the tmpfs must never show in the parent's namespace.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("qv-test", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
            _exit(kNoDisk);
        // Made after the mount, so the old file lies on the small disk and not in the folder
        // beneath it.
        const fs::path file = disk / "pane.txt";
        std::ofstream(file) << "old text\n";
        // 200000 bytes cannot fit in 64 KiB, whatever the old file takes up.
        bool done = base::replaceFile(file.string(), std::string(200000, 'x'), 0644);
        // Kept at once, since the streams and the directory walk below may change errno.
        int why = errno;
        std::ifstream in(file);
        std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (done)
            _exit(kReportedDone);
        if (why != ENOSPC)
            _exit(kOtherError);
        if (kept != "old text\n")
            _exit(kChanged);
        _exit(std::distance(fs::directory_iterator(disk), fs::directory_iterator()) == 1
                  ? kKept
                  : kLeftOver);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoDisk)
        GTEST_SKIP() << "no mount namespace for a small disk here";
    EXPECT_EQ(WEXITSTATUS(status), kKept)
        << "1: reported done, 2: not ENOSPC, 3: the old file changed, 4: a file left beside it";
    // The parent still sees the bare folder under the mount point, so anything in it would mean
    // that the mount or the child's files got out.
    EXPECT_TRUE(fs::is_empty(disk)) << "the small disk showed outside the child";
}

TEST(ReplaceFile, AReplacedFileHasTheNewBytesAndModeAndNoTemporaryBeside) {
    qvtest::ScratchDir dir;
    fs::path file = dir.path() / "kept";
    // The length is given because the text holds a NUL, at which a plain C string would end. This
    // call also covers a file that does not exist yet.
    ASSERT_TRUE(base::replaceFile(file.string(), std::string("a\0b", 3), 0600));
    // Going from 0600 to 0644 shows that the mode comes from the argument and not from the file
    // replaced.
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
    // Cleared first, so that an ENOENT left by an earlier call cannot pass for this one's.
    errno = 0;
    EXPECT_FALSE(base::replaceFile((dir.path() / "none/file").string(), "x", 0600));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(MakeFoldersAbove, MakesEachMissingFolderPrivateAndLeavesTheFileToTheCaller) {
    qvtest::ScratchDir dir;
    fs::create_directory(dir.path() / "there");
    // 0740 differs from the 0700 of new folders, so the check further down would notice a changed
    // mode.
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
    // "plain" is a regular file, so no folder can be made under it.
    EXPECT_FALSE(base::makeFoldersAbove((dir.path() / "plain/sub/file").string()));
    EXPECT_EQ(errno, ENOTDIR);
}

} // namespace
