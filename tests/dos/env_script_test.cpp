/*
 * Checks when dos::runsThroughEnv takes over a script that starts with "#!/usr/bin/env NAME", and
 * what it then says to run. Each test fills a scratch directory with small files through place,
 * and passes argument and environment lists built by Args. The search uses the PATH in the list
 * passed in, so the tests do not depend on the machine's own programs. An empty result means that
 * the script is left to the ordinary exec.
 */
#include "dos/env_script.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file with the given text and mode.
std::string place(const qvtest::ScratchDir& dir, const std::string& name, const std::string& text,
                  fs::perms mode = fs::perms::owner_all) {
    // Names may contain a directory, such as "first/tool", which has to exist before the file is
    // written.
    fs::create_directories((dir.path() / name).parent_path());
    fs::path file = dir.write(name, text);
    fs::permissions(file, mode);
    return file.string();
}

// Holds a null-terminated pointer array as exec expects it. The pointers lead into the strings in
// words, so words must not change after construction, and a copy of the object would still point
// into the original.
struct Args {
    std::vector<std::string> words;
    std::vector<char*> pointers;
    explicit Args(std::vector<std::string> w) : words(std::move(w)) {
        for (auto& s : words)
            pointers.push_back(s.data());
        pointers.push_back(nullptr);
    }
    char* const* get() { return pointers.data(); }
};

} // namespace

TEST(EnvScript, RunsTheInterpreterFromTheScriptsPathWithTheScriptAndItsArguments) {
    qvtest::ScratchDir dir;
    place(dir, "first/tool", "#!/bin/sh\n");
    place(dir, "second/tool", "#!/bin/sh\n");
    std::string script = place(dir, "script.exe", "#!/usr/bin/env tool\nbody\n");
    Args argv({"script.exe", "one", "two words"});
    // The first PATH entry does not exist and the other two both hold the tool, so the search must
    // pass over the missing directory and stop at the first match.
    Args env({"HOME=/nowhere", "PATH=" + (dir.path() / "none").string() + ":" +
                                   (dir.path() / "first").string() + ":" +
                                   (dir.path() / "second").string()});

    auto run = dos::runsThroughEnv(script, argv.get(), env.get());
    ASSERT_TRUE(run);
    EXPECT_EQ(run->interpreter, (dir.path() / "first/tool").string());
    // The caller's first argument, "script.exe", is replaced by the interpreter's name and the
    // full script path; the rest follow unchanged, blanks included.
    EXPECT_EQ(run->argv, (std::vector<std::string>{"tool", script, "one", "two words"}));
}

TEST(EnvScript, LeavesEverythingElseToTheUsualExec) {
    qvtest::ScratchDir dir;
    place(dir, "bin/tool", "#!/bin/sh\n");
    place(dir, "bin/data", "not a program\n", fs::perms::owner_read | fs::perms::owner_write);
    Args env({"PATH=" + (dir.path() / "bin").string()});
    Args argv({"x"});
    struct Case {
        const char* what;
        std::string text;
        fs::perms mode = fs::perms::owner_all;
    };
    // Apart from the missing or non-executable names, the tool could be found in bin, so those
    // cases fail by the form of the line or the script's own mode.
    const Case cases[] = {
        {"another interpreter", "#!/bin/sh\nexec tool \"$0\"\n"},
        {"env with an option", "#!/usr/bin/env -S tool -x\n"},
        {"env with two words", "#!/usr/bin/env tool extra\n"},
        {"a path for a name", "#!/usr/bin/env ./tool\n"},
        {"a name not on PATH", "#!/usr/bin/env missing\n"},
        {"a name that is not executable", "#!/usr/bin/env data\n"},
        {"no line end", "#!/usr/bin/env tool"},
        {"not executable itself", "#!/usr/bin/env tool\n",
         fs::perms::owner_read | fs::perms::owner_write},
        {"empty", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string script = place(dir, "script" + std::to_string(n++), c.text, c.mode);
        EXPECT_FALSE(dos::runsThroughEnv(script, argv.get(), env.get())) << c.what;
    }
    EXPECT_FALSE(dos::runsThroughEnv((dir.path() / "absent").string(), argv.get(), env.get()));
}

TEST(EnvScript, ALineEndingInCarriageReturnOrBlanksStillNamesTheInterpreter) {
    qvtest::ScratchDir dir;
    place(dir, "bin/tool", "#!/bin/sh\n");
    Args env({"PATH=" + (dir.path() / "bin").string()});
    Args argv({"x"});
    // The blank and the carriage return must be cut off, or the search would look for "tool " or
    // "tool\r" and find nothing.
    for (const char* line : {"#!/usr/bin/env tool \n", "#!/usr/bin/env tool\r\n"}) {
        std::string script = place(dir, "script", line);
        auto run = dos::runsThroughEnv(script, argv.get(), env.get());
        ASSERT_TRUE(run) << line;
        EXPECT_EQ(run->argv, (std::vector<std::string>{"tool", script}));
    }
}
