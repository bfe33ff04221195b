// Mnemonic letters of menu item texts ("~x" marks x), matched without
// regard to case.
#pragma once

#include <optional>
#include <string_view>

namespace pm::menu {

// The comparison key of a character: ASCII and Latin-1 capitals fold to
// their small letters, everything else stays.
char32_t foldCase(char32_t c);

// The marked character of a code page 850 item text, if it has one. "~~" is
// a literal tilde, not a mark.
std::optional<char32_t> mnemonicOf(std::string_view cp850Text);

} // namespace pm::menu
