// Where programs are found: the folders of a PATH, what counts as a program
// there, and the folder of this program's own executable.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace base {

// The folders a PATH value names, in order, as the C library's exec
// functions search them: an empty entry is the current folder ("."), and
// without a PATH at all they search "/bin:/usr/bin".
std::vector<std::string> pathFolders(const char* path);

// name inside folder.
std::string inFolder(const std::string& folder, std::string_view name);

enum class ProgramFile { Missing, NotExecutable, Executable };

// What path is as a program to run: a regular file this process may execute,
// something it may not (another file, or a file without the right), or
// nothing (missing, or a folder).
ProgramFile programFile(const std::string& path);

// The folder of the running program's executable, links resolved ("/" for
// one at the root); empty when the system does not say.
const std::string& ownFolder();

} // namespace base
