// Path text for the file dialog. Paths are byte strings (any encoding the
// file system holds); only "/" separates components.
#pragma once

#include <string>

namespace pm::dialogs {

// The last component has *, ? or [ in it.
bool hasWildcard(const std::string& path);

// name taken relative to dir unless it is absolute; "~" and "~/..." start at
// the home directory. The result is absolute, without "." and ".." parts
// and without doubled or trailing slashes (except "/").
std::string resolvePath(const std::string& dir, const std::string& name);

std::string parentOf(const std::string& absolute); // "/" for "/"
std::string lastComponent(const std::string& absolute);

bool isDirectory(const std::string& path);
bool exists(const std::string& path);

// Where a FILEDLG's szFullFile says to start: a directory and a mask, or a
// directory and a file name.
struct StartPoint {
    std::string dir;
    std::string mask = "*";
    std::string name; // a file name to offer, or empty
};
StartPoint startPointFor(const std::string& fullFile, const std::string& cwd);

std::string currentDirectory();

} // namespace pm::dialogs
