// The qrc command: its outputs, its messages and its exit status.
#include "compiler.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace {

// The outcome of one run; status stays -1 when the command did not end by a normal exit.
struct QrcRun {
    int status;
    std::string output;
};

// Runs qrc with the arguments, standard error included in the output.
QrcRun qrc(const std::string& args) {
    // The shell splits this line into words, so paths and options with blanks or shell characters
    // would need quoting by the caller.
    std::string command = std::string(QV_QRC_PATH) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    QrcRun run{-1, {}};
    char buffer[256];
    // Reads to the end of the output before pclose. Closing earlier could stop a command that is
    // still printing.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        run.output.append(buffer, n);
    int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Gives an empty string for a file that can't be opened, so a missing output shows up as a failed
// comparison.
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(QrcCommand, WritesTheResourceFileAndTheCppSource) {
    qvtest::ScratchDir dir;
    auto script = dir.write("ok.rc", "MENU 1\nBEGIN\n  MENUITEM \"~Go\", 5\nEND\n");
    auto res = dir.path() / "ok.res";
    auto cpp = dir.path() / "ok.cpp";
    QrcRun run = qrc(script.string() + " -o " + res.string() + " --cpp " + cpp.string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");

    // The same script compiled inside the test gives the expected bytes; the command must write
    // them unchanged to the .res file.
    auto expected = qrc::compileFile(script).binary();
    EXPECT_EQ(readAll(res), std::string(expected.begin(), expected.end()));
    std::string source = readAll(cpp);
    // Checks the declared size and the first four bytes, which ties the source to the same data
    // without repeating its whole layout.
    EXPECT_NE(source.find("extern \"C\" const unsigned char qv_resource_blob[" +
                          std::to_string(expected.size()) + "] = {\n    0x51, 0x52, 0x45, 0x53,"),
              std::string::npos);
    EXPECT_NE(source.find("extern \"C\" const unsigned long qv_resource_blob_size = " +
                          std::to_string(expected.size()) + ";"),
              std::string::npos);
}

TEST(QrcCommand, FaultInTheScriptIsReportedWithStatusOneAndNoOutputFile) {
    qvtest::ScratchDir dir;
    auto script = dir.write("bad.rc", "MENU 1\nBEGIN\n  MENUITEM \"~Go\", IDM_GO\nEND\n");
    auto res = dir.path() / "bad.res";
    QrcRun run = qrc(script.string() + " -o " + res.string());
    EXPECT_EQ(run.status, 1);
    // The whole output is compared, so a second message would fail. The unknown name is on the
    // third line of the script, hence ":3:".
    EXPECT_EQ(run.output, script.string() + ":3: unknown symbol 'IDM_GO'\n");
    EXPECT_FALSE(std::filesystem::exists(res));
}

TEST(QrcCommand, BadCommandLinesAreRefused) {
    qvtest::ScratchDir dir;
    auto script = dir.write("ok.rc", "");
    // Three faults: no arguments, no output named, and an unknown option. The script itself
    // exists, so status 2 comes from the command line and not from a failed compilation, which
    // gives 1.
    for (std::string args : {std::string(""), script.string(), script.string() + " --bogus x"}) {
        QrcRun run = qrc(args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_NE(run.output.find("usage: qrc"), std::string::npos) << args;
    }
    QrcRun missing = qrc((dir.path() / "none.rc").string() + " -o x.res");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.output, (dir.path() / "none.rc").string() + ":0: cannot open the script\n");
}

} // namespace
