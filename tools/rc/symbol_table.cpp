/*
 * Keeps script definitions and built-in constants in two maps, with lookups trying the definitions
 * first. A #define thus hides a built-in name without changing it, and #undef brings the built-in
 * value back.
 */
#include "symbol_table.h"

#include "builtin_symbols.h"

namespace qrc {

SymbolTable::SymbolTable() {
    for (const auto& s : builtinSymbols())
        builtins_.emplace(s.name, s.value);
}

void SymbolTable::define(const std::string& name, std::uint32_t value, const Location& where) {
    // Assignment replaces an earlier definition, usable or not; redefining is no error.
    defines_[name] = Define{value, {}, where};
}

void SymbolTable::defineUnusable(const std::string& name, const std::string& why,
                                 const Location& where) {
    defines_[name] = Define{std::nullopt, why, where};
}

// Also true for an unusable definition, for which value still throws.
bool SymbolTable::known(const std::string& name) const {
    return defines_.contains(name) || builtins_.contains(name);
}

std::uint32_t SymbolTable::value(const std::string& name, const Location& where) const {
    if (auto it = defines_.find(name); it != defines_.end()) {
        const Define& d = it->second;
        // An unusable definition still hides a built-in of the same name: the lookup throws and
        // does not fall back.
        if (!d.value)
            throw CompileError(where, "symbol '" + name + "' is not a number (" + d.where.file +
                                          ":" + std::to_string(d.where.line) + ": " + d.why + ")");
        return *d.value;
    }
    if (auto it = builtins_.find(name); it != builtins_.end())
        return it->second;
    throw CompileError(where, "unknown symbol '" + name + "'");
}

} // namespace qrc
