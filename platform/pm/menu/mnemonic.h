// Mnemonic letters of menu item texts ("~x" marks x).
#pragma once

#include <optional>
#include <string_view>

namespace pm::menu {

// The marked character of a code page 850 item text, if it has one. "~~" is
// a literal tilde, not a mark.
std::optional<char32_t> mnemonicOf(std::string_view cp850Text);

} // namespace pm::menu
