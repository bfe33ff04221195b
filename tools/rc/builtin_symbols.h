// The window system's constants that a resource script may name without
// including anything: styles, flags, classes, keys, presentation parameters.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace qrc {

struct BuiltinSymbol {
    std::string_view name;
    std::uint32_t value;
};

std::span<const BuiltinSymbol> builtinSymbols();

} // namespace qrc
