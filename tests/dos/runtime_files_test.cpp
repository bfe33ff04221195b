// The services a program's private runtime files rest on: the user's private
// runtime folder, named pipes, folder searches and the exit list.
#include "crt.h"
#include "doscalls.h"
#include "planted_folder.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one scope.
class EnvScope {
public:
    // A null value unsets the variable for the scope instead of setting it, so a test can also run
    // without it.
    EnvScope(const char* name, const char* value) : name_(name) {
        // The pointer from getenv may stop being valid once the environment changes, so the old
        // text is copied into old_ before setenv or unsetenv runs.
        if (const char* old = std::getenv(name))
            old_ = old, had_ = true;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvScope() {
        if (had_)
            ::setenv(name_.c_str(), old_.c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    // Tells a variable that was set to an empty string from one that was not set at all; old_ is
    // empty in both cases, but the first must be set again and the second removed.
    bool had_ = false;
};

// Any error code comes back as an empty string, so a caller that needs a folder has to check for
// empty first.
std::string runtimeDir() {
    char dir[4096] = "";
    return DosQueryRuntimeDir("qvtest", dir, sizeof dir) == NO_ERROR ? dir : "";
}

// Uses lstat so that a symbolic link is judged as the link itself and fails S_ISDIR, even if it
// points to a private folder. The mask 077 keeps the group and other bits: 0700 gives 0 and
// passes, 0755 gives 055 and fails.
bool isPrivateFolderOfOurs(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

TEST(RuntimeDir, IsTheUsersRuntimeFolderWhenThatIsPrivate) {
    qvtest::ScratchDir scratch;
    const std::string runtime = (scratch.path() / "run").string();
    ::mkdir(runtime.c_str(), 0700);
    // Declared after scratch, so the environment is put back before the folder it names is
    // removed.
    EnvScope r("XDG_RUNTIME_DIR", runtime.c_str());
    EXPECT_EQ(runtimeDir(), runtime);
    ::chmod(runtime.c_str(), 0755);
    // The folder's mode is now 0755, so the next lookup has to fall back to the temporary folder;
    // pointing that at the scratch folder keeps the result predictable and out of the real one.
    EnvScope t("TMPDIR", scratch.path().c_str());
    EXPECT_EQ(runtimeDir(), scratch.path().string() + "/qvtest-" + std::to_string(::getuid()))
        << "a runtime folder others can enter is passed over";
}

// Whoever made <prefix>-<uid> in the temporary folder first, and however, only
// a private folder of ours is handed out, and the same one each time.
TEST(RuntimeDir, AForeignOrOpenFolderOfTheNameIsNeverHandedOut) {
    // This first case plants nothing, so the plain name is free. It is the one case in which the
    // result may equal the planted path.
    std::vector<qvtest::PlantedFolder> cases = {{"none", [](const std::string&) {}}};
    cases.insert(cases.end(), qvtest::plantedFolders().begin(), qvtest::plantedFolders().end());
    for (const qvtest::PlantedFolder& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::ScratchDir scratch;
        // With the variable unset, the lookup has to go on to TMPDIR.
        EnvScope r("XDG_RUNTIME_DIR", nullptr);
        EnvScope t("TMPDIR", scratch.path().c_str());
        const std::string planted =
            scratch.path().string() + "/qvtest-" + std::to_string(::getuid());
        c.plant(planted);
        const std::string first = runtimeDir();
        ASSERT_FALSE(first.empty());
        EXPECT_TRUE(isPrivateFolderOfOurs(first)) << first;
        EXPECT_EQ(fs::path(first).parent_path(), scratch.path()) << first;
        // The planted entry is still in place, so the second call must pass it over again and find
        // the folder the first call settled on, not make another.
        EXPECT_EQ(runtimeDir(), first);
        if (std::string(c.name) != "none") {
            EXPECT_NE(first, planted);
        }
    }
}

TEST(NamedPipe, AMessageReachesItsReaderWholeAndWithoutOneItIsRefused) {
    qvtest::ScratchDir scratch;
    const std::string name = (scratch.path() / "requests").string();
    // No handle is asked for and the test opens no reading end, so the write that follows finds
    // the pipe without a reader.
    ASSERT_EQ(DosCreateNPipe(name.c_str(), nullptr, NP_ACCESS_OUTBOUND), NO_ERROR);
    EXPECT_EQ(DosWriteNPipe(name.c_str(), "hello\n", 6), ERROR_PIPE_NOT_CONNECTED);
    EXPECT_EQ(DosCreateNPipe(name.c_str(), nullptr, NP_ACCESS_OUTBOUND), ERROR_ACCESS_DENIED)
        << "the name is taken";
    struct stat st;
    ASSERT_EQ(::stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const std::string inbound = (scratch.path() / "answers").string();
    HPIPE hpipe = NULLHANDLE;
    ASSERT_EQ(DosCreateNPipe(inbound.c_str(), &hpipe, NP_ACCESS_INBOUND), NO_ERROR);
    const std::string message(NP_MESSAGE_MAX, 'm');
    // The reads come later on this same thread, so the pipe must take the whole message before
    // anything is drained; a write that waited for a reader would hang the test here.
    ASSERT_EQ(DosWriteNPipe(inbound.c_str(), message.data(), NP_MESSAGE_MAX), NO_ERROR);
    // One byte over the limit. The string's terminating NUL stands at that position, so the length
    // still lies within readable memory.
    EXPECT_EQ(DosWriteNPipe(inbound.c_str(), message.data(), NP_MESSAGE_MAX + 1),
              ERROR_INVALID_PARAMETER);
    std::string got;
    // A read may return just a part, so the pieces are gathered until the full length is there.
    // The check for a zero count also keeps this loop from spinning on an end of file.
    while (got.size() < message.size()) {
        char buf[8192];
        ULONG cb = 0;
        ASSERT_EQ(DosRead(hpipe, buf, sizeof buf, &cb), NO_ERROR);
        ASSERT_GT(cb, 0u) << "a writer that left never ends the reader's pipe";
        got.append(buf, cb);
    }
    EXPECT_EQ(got, message);
    ::close(static_cast<int>(hpipe));
}

TEST(FindFiles, GivesTheMatchingNamesOnceEachAndFoldersOnlyWhenAsked) {
    qvtest::ScratchDir scratch;
    fs::create_directory(scratch.path() / "app-1");
    fs::create_directory(scratch.path() / "app-22");
    scratch.write("app-3", "a file");
    // A link to a folder tells the two searches apart: app-4 is listed by FILE_NORMAL but not by
    // MUST_HAVE_DIRECTORY, which takes real folders alone.
    fs::create_directory_symlink(scratch.path() / "app-1", scratch.path() / "app-4");
    fs::create_directory(scratch.path() / "other");
    struct Case {
        ULONG attributes;
        std::set<std::string> names;
    } cases[] = {
        {FILE_NORMAL, {"app-1", "app-22", "app-3", "app-4"}},
        {MUST_HAVE_DIRECTORY, {"app-1", "app-22"}},
    };
    const std::string spec = (scratch.path() / "app-*").string();
    for (const Case& c : cases) {
        std::set<std::string> found;
        FILEFINDBUF ffb;
        // Set anew for each case, because DosFindFirst replaces it with the handle that
        // DosFindNext and DosFindClose then use.
        HDIR hdir = HDIR_CREATE;
        ULONG count = 1;
        APIRET rc =
            DosFindFirst(spec.c_str(), &hdir, c.attributes, &ffb, sizeof ffb, &count, FIL_STANDARD);
        for (; rc == NO_ERROR; rc = DosFindNext(hdir, &ffb, sizeof ffb, &count)) {
            EXPECT_EQ(count, 1u);
            // insert reports false for a name already in the set, which is how a repeated entry
            // shows; comparing the sets at the end could not reveal it.
            EXPECT_TRUE(found.insert(ffb.achName).second) << ffb.achName << " twice";
            EXPECT_EQ(ffb.cchName, std::string(ffb.achName).size());
        }
        // The loop stops on any error, so this makes sure that it stopped because the names ran
        // out.
        EXPECT_EQ(rc, ERROR_NO_MORE_FILES);
        EXPECT_EQ(DosFindClose(hdir), NO_ERROR);
        EXPECT_EQ(found, c.names);
    }
    HDIR hdir = HDIR_CREATE;
    FILEFINDBUF ffb;
    ULONG count = 1;
    EXPECT_EQ(DosFindFirst((scratch.path() / "none-*").c_str(), &hdir, FILE_NORMAL, &ffb,
                           sizeof ffb, &count, FIL_STANDARD),
              ERROR_NO_MORE_FILES);
    EXPECT_EQ(count, 0u);
}

// Global because the exit routine is given nothing but the termination code. The forked processes
// inherit the value set before the fork.
std::string marker;

void writeMarker(ULONG termCode) {
    // Appending keeps a line for each run, so a second run cannot hide behind the first, and the
    // process id shows which process ran it.
    std::ofstream(marker, std::ios::app) << ::getpid() << " " << termCode << "\n";
}

// In a child of the test: a routine added, then a forked copy that exits
// first, then the child's own exit.
TEST(ExitList, RunsOnceAtExitAndNeverInAForkedCopy) {
    qvtest::ScratchDir scratch;
    marker = (scratch.path() / "ran").string();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DosExitList(EXLST_ADD, writeMarker);
        DosExitList(EXLST_ADD, writeMarker); // once is enough
        pid_t copy = ::fork();
        // The copy must leave through std::exit, as _exit would skip the exit handlers and the
        // test would prove nothing.
        if (copy == 0)
            std::exit(0);
        int status;
        ::waitpid(copy, &status, 0);
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    std::ifstream in(marker);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Exactly one line, with the child's own id: a second line would mean the routine ran twice or
    // in the copy too.
    EXPECT_EQ(all, std::to_string(child) + " " + std::to_string(TC_EXIT) + "\n");
}

TEST(VerifyPid, KnowsLivingProcessesAndTheGone) {
    EXPECT_EQ(DosVerifyPidTid(static_cast<PID>(::getpid()), 0), NO_ERROR);
    EXPECT_EQ(DosVerifyPidTid(1, 0), NO_ERROR) << "another user's process exists too";
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    // Until it is waited for, an ended child stays as a zombie and its process id still exists, so
    // it is collected before the check.
    int status;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(DosVerifyPidTid(static_cast<PID>(child), 0), ERROR_INVALID_PROCID);
}

} // namespace
