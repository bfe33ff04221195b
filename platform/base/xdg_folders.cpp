/*
 * Looks up a rule for the requested folder, then tries the rule's variable and, failing that, its
 * subfolder of HOME; an empty string carries failure through to the file path.
 */
#include "base/xdg_folders.h"

#include <cstdlib>

namespace base {

namespace {

struct Rule {
    const char* variable;
    const char* underHome; // nullptr: no fallback
};

Rule ruleFor(XdgFolder which) {
    switch (which) {
    case XdgFolder::Config:
        return {"XDG_CONFIG_HOME", ".config"};
    case XdgFolder::Cache:
        return {"XDG_CACHE_HOME", ".cache"};
    case XdgFolder::Data:
        return {"XDG_DATA_HOME", ".local/share"};
    case XdgFolder::State:
        return {"XDG_STATE_HOME", ".local/state"};
    case XdgFolder::Runtime:
        break;
    }
    // Outside the switch, so that a value beyond the enumerators also gets a defined result.
    return {"XDG_RUNTIME_DIR", nullptr};
}

// A relative path would name a different folder in every working folder.
const char* absolute(const char* path) {
    return path && path[0] == '/' ? path : nullptr;
}

} // namespace

std::string xdgFolder(XdgFolder which) {
    Rule rule = ruleFor(which);
    if (const char* set = absolute(std::getenv(rule.variable)))
        return set;
    const char* home = absolute(std::getenv("HOME"));
    if (!rule.underHome || !home)
        return {};
    std::string folder = home;
    // HOME is absolute here, hence not empty, and back() is valid. "/" gives "/.config", not
    // "//.config".
    if (folder.back() != '/')
        folder += '/';
    return folder + rule.underHome;
}

std::string xdgFile(XdgFolder which, const std::string& name) {
    std::string folder = xdgFolder(which);
    // Joining to an empty folder would put the file at the root.
    return folder.empty() ? folder : folder + "/" + name;
}

} // namespace base
