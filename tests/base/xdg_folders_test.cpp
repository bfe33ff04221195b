// The desktop's base folders: a variable or HOME counts only as an absolute
// path, and the runtime folder has no fallback.
#include "base/xdg_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets a variable for the life of the object (nullptr: unset).
class Env {
public:
    Env(const char* name, const char* value) : name_(name) {
        // A later setenv may invalidate the pointer from getenv, so the old value is copied here.
        // An unset variable leaves old_ without a value, which the destructor tells apart from one
        // set to "".
        if (const char* old = std::getenv(name))
            old_ = old;
        // nullptr removes the variable while "" sets it to an empty value; the table below tries
        // both, and both must lead to the folder under HOME.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~Env() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    Env(const Env&) = delete;
    Env& operator=(const Env&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals passed
    // here do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(XdgFolders, AVariableThatIsAnAbsolutePathElseTheFolderUnderAnAbsoluteHome) {
    struct Case {
        base::XdgFolder which;
        const char* variable;
        const char* value;
        const char* home;
        // "" means that no folder is expected, as for Runtime without its variable.
        const char* folder;
    } cases[] = {
        {base::XdgFolder::Config, "XDG_CONFIG_HOME", "/c", "/h", "/c"},
        {base::XdgFolder::Config, "XDG_CONFIG_HOME", nullptr, "/h", "/h/.config"},
        {base::XdgFolder::Config, "XDG_CONFIG_HOME", "relative", "/h", "/h/.config"},
        {base::XdgFolder::Config, "XDG_CONFIG_HOME", "", "/h/", "/h/.config"},
        {base::XdgFolder::Cache, "XDG_CACHE_HOME", nullptr, "/h", "/h/.cache"},
        {base::XdgFolder::Data, "XDG_DATA_HOME", nullptr, "/h", "/h/.local/share"},
        {base::XdgFolder::State, "XDG_STATE_HOME", "/s", "/h", "/s"},
        {base::XdgFolder::State, "XDG_STATE_HOME", nullptr, "/h", "/h/.local/state"},
        {base::XdgFolder::State, "XDG_STATE_HOME", nullptr, "relative-home", ""},
        {base::XdgFolder::State, "XDG_STATE_HOME", nullptr, nullptr, ""},
        {base::XdgFolder::Runtime, "XDG_RUNTIME_DIR", "/run/user/1", "/h", "/run/user/1"},
        {base::XdgFolder::Runtime, "XDG_RUNTIME_DIR", nullptr, "/h", ""},
        {base::XdgFolder::Runtime, "XDG_RUNTIME_DIR", "run", "/h", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + (c.value ? c.value : "(unset)") +
                     " HOME=" + (c.home ? c.home : "(unset)"));
        // Both objects live for one turn of the loop and restore the old values at its end, so no
        // case sees the settings of the one before.
        Env variable(c.variable, c.value);
        Env home("HOME", c.home);
        EXPECT_EQ(base::xdgFolder(c.which), c.folder);
        std::string file = base::xdgFile(c.which, "quorvex/x");
        // *c.folder is the first character, so an expected "" makes the file "" too, rather than
        // the stray absolute path "/quorvex/x".
        EXPECT_EQ(file, *c.folder ? std::string(c.folder) + "/quorvex/x" : "");
    }
}

} // namespace
