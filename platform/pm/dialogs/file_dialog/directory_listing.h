// What the file dialog lists of a directory: its subdirectories (with ".."
// first, except at the root) and the files that match the mask. Names that
// start with a dot are hidden unless the mask itself starts with one.
#pragma once

#include <string>
#include <vector>

namespace pm::dialogs {

struct DirectoryListing {
    bool ok = false;
    std::string error; // why the directory could not be read
    std::vector<std::string> dirs;
    std::vector<std::string> files;
};

// mask: one or more fnmatch patterns separated by ";".
DirectoryListing listDirectory(const std::string& dir, const std::string& mask);

bool matchesMask(const std::string& name, const std::string& mask);

} // namespace pm::dialogs
