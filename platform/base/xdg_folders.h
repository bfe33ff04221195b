// The desktop's base folders for a program's files (the XDG base directory
// rules): a variable counts only when it names an absolute path, as does
// HOME for the fallbacks under it.
#pragma once

#include <string>

namespace base {

enum class XdgFolder {
    Config,  // $XDG_CONFIG_HOME, else ~/.config
    Cache,   // $XDG_CACHE_HOME, else ~/.cache
    Data,    // $XDG_DATA_HOME, else ~/.local/share
    State,   // $XDG_STATE_HOME, else ~/.local/state
    Runtime, // $XDG_RUNTIME_DIR; no fallback
};

// The folder, without a trailing slash; empty when it is not known.
std::string xdgFolder(XdgFolder which);

// name (such as "quorvex/history") inside the folder; empty when the folder
// is not known.
std::string xdgFile(XdgFolder which, const std::string& name);

} // namespace base
