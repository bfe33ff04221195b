// Finds the file of a program named the way programs name each other here:
// a bare name such as "tclsh.exe", or a path.
#pragma once

#include "os2def.h"

#include <string>
#include <vector>

namespace dos {

struct ProgramSearch {
    APIRET error = 0;   // NO_ERROR, or why nothing usable was found
    std::string path;   // the file to run when error is NO_ERROR
    std::string failed; // the name to report when error is not NO_ERROR
};

// A name with a slash is taken as it is. A bare name is looked for in each of
// dirs in turn. Either way, a name ending in ".exe" that gives no executable
// file is tried again without the suffix, in the same order. A file that
// exists but may not be executed gives ERROR_ACCESS_DENIED unless a later
// candidate is executable.
ProgramSearch findProgram(const std::string& name, const std::vector<std::string>& dirs);

// Where a bare name is looked for: the directory of our own executable, then
// the folders of PATH as exec searches them (base::pathFolders).
std::vector<std::string> programSearchDirs();

} // namespace dos
