// The string blocks that program execution takes apart.
#pragma once

#include "os2def.h"

#include <string>
#include <vector>

namespace dos {

// An argument block: the program name, NUL, the parameter string, NUL, and a
// closing NUL. The program name becomes argv[0]; the parameter string is
// split at blanks and tabs into the further arguments, where a stretch in
// double quotes keeps its blanks (the quotes themselves are dropped). NULL
// gives no arguments at all.
std::vector<std::string> splitArgumentBlock(PCSZ block);

// An environment block: "NAME=value" strings, each ending in NUL, closed by
// an extra NUL.
std::vector<std::string> splitEnvironmentBlock(PCSZ block);

} // namespace dos
