// Program execution: name lookup, failures, arguments, environment and what
// the child inherits.
#include "dos_test_support.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

using qvtest::helperName;
using qvtest::outputOf;

// A temporary directory put in front of PATH for one test.
class PathDir : public ::testing::Test {
protected:
    // The new directory goes before the old PATH, so its files win over installed programs of the
    // same name.
    void SetUp() override {
        char tmpl[] = "/tmp/qv-dos-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        const char* old = std::getenv("PATH");
        oldPath_ = old != nullptr ? old : "";
        ::setenv("PATH", (dir_ + ":" + oldPath_).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", oldPath_.c_str(), 1);
        // rmdir removes only an empty directory, so the files go first; one made without addFile
        // would keep the directory in place.
        for (auto& f : files_)
            ::unlink(f.c_str());
        ::rmdir(dir_.c_str());
    }
    // Creates a file in the temporary directory, records it for TearDown and returns its full
    // path. The ofstream is a temporary that closes at the end of its statement; Linux refuses to
    // execute a file that is still open for writing.
    std::string addFile(const std::string& name, const std::string& text, mode_t mode) {
        std::string path = dir_ + "/" + name;
        std::ofstream(path) << text;
        ::chmod(path.c_str(), mode);
        files_.push_back(path);
        return path;
    }
    std::string dir_;

private:
    std::string oldPath_;
    std::vector<std::string> files_;
};

TEST(DosExecPgm, MissingProgramReportsFileNotFoundAndItsName) {
    // crt::wait(nullptr) below waits for any child, so one left by an earlier test would spoil the
    // -1.
    qvtest::drainChildren();
    const std::string name = "qv-no-such-program.exe";
    auto l = qvtest::launch(name, "");
    EXPECT_EQ(l.rc, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(l.failName, name);
    EXPECT_EQ(crt::wait(nullptr), -1) << "nothing was started";
}

TEST(DosExecPgm, FailureNameIsCutToTheBuffer) {
    std::string block = qvtest::argBlock("qv-missing", "");
    char fail[6];
    // Filled with x so that a missing terminator shows: the six bytes hold the five characters
    // qv-mi and the NUL.
    std::memset(fail, 'x', sizeof fail);
    RESULTCODES res{};
    EXPECT_EQ(DosExecPgm(fail, sizeof fail, EXEC_ASYNC, block.c_str(), nullptr, &res, "qv-missing"),
              ERROR_FILE_NOT_FOUND);
    EXPECT_STREQ(fail, "qv-mi");
}

TEST(DosExecPgm, AsyncGivesTheChildsProcessIdInItsOwnGroup) {
    qvtest::drainChildren();
    qvtest::Pipe p;
    auto l = qvtest::launch(helperName(), "sleep", static_cast<int>(p.write));
    ASSERT_EQ(l.rc, NO_ERROR);
    EXPECT_EQ(::getpgid(static_cast<pid_t>(l.pid)), static_cast<pid_t>(l.pid));
    // crt::wait gives -1 for a child ended by a signal, so the call after the kill collects this
    // one without returning its id.
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, l.pid), NO_ERROR);
    EXPECT_EQ(crt::wait(nullptr), -1);
}

TEST_F(PathDir, ExeSuffixFallsBackToTheBareNameOnPath) {
    addFile("qvhello", "#!/bin/sh\necho hello-from-path\n", 0755);
    APIRET rc = 1;
    EXPECT_EQ(outputOf("qvhello.exe", "", &rc), "hello-from-path\n");
    EXPECT_EQ(rc, NO_ERROR);
}

TEST_F(PathDir, OwnDirectoryComesBeforePath) {
    // The output tells which file ran. The plain name is taken from the own directory although
    // PATH has it too; with .exe, the exact match on PATH wins over dropping the suffix in the own
    // directory.
    addFile(helperName(), "#!/bin/sh\necho from-path\n", 0755);
    addFile(std::string(helperName()) + ".exe", "#!/bin/sh\necho from-path-exe\n", 0755);
    EXPECT_EQ(outputOf(helperName(), "say own-dir"), "own-dir\n");
    // The exact name on PATH comes before the own directory's bare name.
    EXPECT_EQ(outputOf(std::string(helperName()) + ".exe", "say own-dir"), "from-path-exe\n");
}

TEST_F(PathDir, ExeNameFindsTheBareNameInTheOwnDirectory) {
    EXPECT_EQ(outputOf(std::string(helperName()) + ".exe", "say own-dir"), "own-dir\n");
}

TEST_F(PathDir, NameWithSlashIsNotSearched) {
    addFile("qvhere", "#!/bin/sh\necho here\n", 0755);
    // A name with a slash still gets the suffix fallback: only qvhere exists, without .exe.
    EXPECT_EQ(outputOf(dir_ + "/qvhere.exe", ""), "here\n");
    APIRET rc = 0;
    outputOf("./qvhere", "", &rc);
    EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND) << "relative to the working directory, not PATH";
}

struct FailureCase {
    // Also becomes the test's name suffix below, so it may hold letters, digits and underscores
    // only.
    const char* what;
    const char* content;
    mode_t mode;
    APIRET expected;
    friend std::ostream& operator<<(std::ostream& os, const FailureCase& c) { return os << c.what; }
};

// PathDir is already a ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ExecFailure : public PathDir, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ExecFailure, IsReportedWithTheFileThatFailed) {
    qvtest::drainChildren();
    const std::string path = addFile("qvbad", GetParam().content, GetParam().mode);
    // The bare name is found through PATH, the second is the full path; both must report the full
    // path, unlike a name found nowhere, which comes back as given.
    for (const std::string& name : {std::string("qvbad"), path}) {
        auto l = qvtest::launch(name, "");
        EXPECT_EQ(l.rc, GetParam().expected) << name;
        EXPECT_EQ(l.failName, path) << name;
    }
    EXPECT_EQ(crt::wait(nullptr), -1) << "nothing was started";
}

// Three ways for a file that was found to fail: no execute bit, content in no executable format,
// and a script whose interpreter is missing. The last gives ERROR_FILE_NOT_FOUND although the
// script exists, and failName is still the script.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ExecFailure,
    ::testing::Values(FailureCase{"notExecutable", "#!/bin/sh\n", 0644, ERROR_ACCESS_DENIED},
                      FailureCase{"noFormat", "\x01\x02garbage", 0755, ERROR_BAD_FORMAT},
                      FailureCase{"missingInterpreter", "#!/nonexistent/qv-sh\n", 0755,
                                  ERROR_FILE_NOT_FOUND}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(DosExecPgm, ParametersAreSplitAtBlanksWithQuotesGrouping) {
    // The two blanks after args make no empty argument, the tab separates like a space, and the
    // blanks inside the quotes are kept while the quotes go.
    EXPECT_EQ(outputOf(helperName(), "args  one \"two  three\"\tfour"),
              "[qv_dos_child]\n[one]\n[two  three]\n[four]\n");
}

TEST(DosExecPgm, NullEnvironmentIsInherited) {
    ::setenv("QV_DOS_PROBE", "inherited", 1);
    EXPECT_EQ(outputOf(helperName(), "env QV_DOS_PROBE"), "inherited\n");
    ::unsetenv("QV_DOS_PROBE");
}

TEST(DosExecPgm, EnvironmentBlockReplacesTheEnvironment) {
    ::setenv("QV_DOS_OTHER", "ours", 1);
    // Each setting ends with a NUL, and the literal's own terminator adds the empty string that
    // closes the block.
    const char env[] = "QV_DOS_PROBE=given\0QV_X=1\0";
    EXPECT_EQ(outputOf(helperName(), "env QV_DOS_PROBE", nullptr, env), "given\n");
    // QV_DOS_OTHER is set in this process, so (unset) shows that the block is not merged with our
    // environment.
    EXPECT_EQ(outputOf(helperName(), "env QV_DOS_OTHER", nullptr, env), "(unset)\n");
}

TEST(DosExecPgm, ChildInheritsOnlyTheStandardHandles) {
    int leaky = ::open("/dev/null", O_RDONLY); // deliberately not close-on-exec
    // Below 3 it would be one of the standard handles, which the child does get.
    ASSERT_GE(leaky, 3);
    EXPECT_EQ(outputOf(helperName(), "fds"), "none\n");
    ::close(leaky);
}

TEST(DosExecPgm, SyncWaitsAndReportsTheExitCode) {
    qvtest::drainChildren();
    RESULTCODES res{99, 99};
    std::string block = qvtest::argBlock(helperName(), "exit 7");
    ASSERT_EQ(DosExecPgm(nullptr, 0, EXEC_SYNC, block.c_str(), nullptr, &res, helperName()),
              NO_ERROR);
    EXPECT_EQ(res.codeTerminate, static_cast<ULONG>(TC_EXIT));
    EXPECT_EQ(res.codeResult, 7u);
    EXPECT_EQ(crt::wait(nullptr), -1) << "a synchronous child is collected already";
}

TEST(DosExecPgm, RefusesBadArguments) {
    RESULTCODES res{};
    EXPECT_EQ(DosExecPgm(nullptr, 0, EXEC_ASYNC, nullptr, nullptr, nullptr, helperName()),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosExecPgm(nullptr, 0, EXEC_ASYNC, nullptr, nullptr, &res, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosExecPgm(nullptr, 0, EXEC_TRACE, nullptr, nullptr, &res, helperName()),
              ERROR_INVALID_FUNCTION);
}

} // namespace

namespace {

// The child dies with this process, not with the thread that started it:
// ended later by a SIGTERM of ours, it was not killed when the thread ended.
TEST(DosExecPgm, AChildStartedFromAThreadThatEndsKeepsRunning) {
    qvtest::drainChildren();
    qvtest::Launch l;
    // The join makes sure that the starting thread has ended and that l is complete before it is
    // read.
    std::thread([&] { l = qvtest::launch(helperName(), "sleep"); }).join();
    ASSERT_EQ(l.rc, NO_ERROR);
    ::kill(static_cast<pid_t>(l.pid), SIGTERM);
    RESULTCODES res{};
    PID ended = 0;
    EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &res, &ended, l.pid), NO_ERROR);
    EXPECT_EQ(res.codeResult, ULONG(SIGTERM));
}

} // namespace
