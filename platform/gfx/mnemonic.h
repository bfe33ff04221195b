// Mnemonic markup in control and menu texts: "~x" marks x as the mnemonic
// and "~~" is a literal tilde.
#pragma once

#include <string>
#include <string_view>

namespace gfx {

struct MnemonicText {
    std::string text; // without the markup
    int index = -1;   // byte index of the marked character in text, or -1
    int length = 0;   // its byte length
};

// Only the first marked character is kept as the mnemonic; later markers
// are dropped. A "~" at the very end is shown as it is.
MnemonicText stripMnemonic(std::string_view utf8);

} // namespace gfx
