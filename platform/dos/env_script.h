// Scripts whose first line is "#!/usr/bin/env NAME": what env would run.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dos {

struct EnvScript {
    std::string interpreter;       // NAME as found on the script's PATH
    std::vector<std::string> argv; // NAME, the script, then its arguments
};

// For an executable script whose interpreter line is "#!/usr/bin/env NAME"
// (one word), the program and arguments env would end up running: NAME
// found on the PATH in envp, given the script and the arguments after
// argv[0]. Nothing when the file is anything else or NAME is not found, so
// that running it the usual way reports what is wrong.
std::optional<EnvScript> runsThroughEnv(const std::string& script, char* const argv[],
                                        char* const envp[]);

} // namespace dos
