/*
 * Predicts what env would run for a script: a name is taken from the first line, looked up on the
 * PATH of the given environment, and placed ahead of the script and its arguments. A step that
 * fails ends the attempt with no result.
 */
#include "env_script.h"

#include "base/path_search.h"

#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace dos {

namespace {

constexpr std::string_view kEnvLine = "#!/usr/bin/env ";

// The interpreter's name from the script's first line.
std::optional<std::string> interpreterName(const std::string& script) {
    int fd = ::open(script.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char head[256];
    ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    if (n <= 0)
        return std::nullopt;
    std::string_view text(head, static_cast<size_t>(n));
    size_t end = text.find('\n');
    // The newline must be among the bytes read, or a name cut off at the buffer's end could pass
    // for a whole one.
    if (end == std::string_view::npos || !text.starts_with(kEnvLine))
        return std::nullopt;
    // In "#!/usr/bin/env python3" the prefix takes 15 characters and end is 22, which leaves 7 for
    // the name.
    std::string_view name = text.substr(kEnvLine.size(), end - kEnvLine.size());
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\r'))
        name.remove_suffix(1);
    // One plain word: options and paths are left to env itself.
    if (name.empty() || name[0] == '-' || name.find_first_of(" \t/") != std::string_view::npos)
        return std::nullopt;
    return std::string(name);
}

// The PATH in envp; nullptr without one.
const char* pathOf(char* const envp[]) {
    for (char* const* e = envp; e && *e; ++e)
        if (std::string_view(*e).starts_with("PATH="))
            return *e + 5;
    return nullptr;
}

} // namespace

std::optional<EnvScript> runsThroughEnv(const std::string& script, char* const argv[],
                                        char* const envp[]) {
    if (base::programFile(script) != base::ProgramFile::Executable ||
        base::programFile("/usr/bin/env") != base::ProgramFile::Executable)
        return std::nullopt;
    std::optional<std::string> name = interpreterName(script);
    if (!name)
        return std::nullopt;
    std::optional<std::string> found = base::findOnPath(*name, pathOf(envp));
    if (!found)
        return std::nullopt;
    EnvScript run{*found, {*name, script}};
    // The caller's argv[0] gives way to the name and script: "run -v" becomes "python3 script -v".
    // The *argv test keeps an empty list from being stepped past its terminator.
    for (char* const* a = argv && *argv ? argv + 1 : argv; a && *a; ++a)
        run.argv.emplace_back(*a);
    return run;
}

} // namespace dos
