#include "menu/mnemonic.h"

#include "gfx/gfx.h"
#include "gfx/mnemonic.h"

namespace pm::menu {

std::optional<char32_t> mnemonicOf(std::string_view text) {
    gfx::MnemonicText parsed = gfx::stripMnemonic(text);
    if (parsed.index < 0)
        return std::nullopt;
    // Item texts are code page 850: the mark is on one byte.
    return gfx::cp850ToUnicode(
        static_cast<unsigned char>(parsed.text[static_cast<std::size_t>(parsed.index)]));
}

} // namespace pm::menu
