// The names a script can use: #define'd ones (script and included headers)
// over the built-in window-system constants.
#pragma once

#include "compile_error.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qrc {

class SymbolTable {
public:
    SymbolTable();

    void define(const std::string& name, std::uint32_t value, const Location& where);
    // A define whose value is not a number: an error only when it is used.
    void defineUnusable(const std::string& name, const std::string& why, const Location& where);
    void undefine(const std::string& name) { defines_.erase(name); }

    // The value of a name used at `where`; throws for unknown or unusable names.
    std::uint32_t value(const std::string& name, const Location& where) const;
    bool known(const std::string& name) const;

private:
    struct Define {
        std::optional<std::uint32_t> value;
        std::string why; // when there is no value
        Location where;
    };

    std::map<std::string, Define, std::less<>> defines_;
    std::map<std::string_view, std::uint32_t, std::less<>> builtins_;
};

} // namespace qrc
