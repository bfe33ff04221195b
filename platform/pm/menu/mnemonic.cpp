#include "menu/mnemonic.h"

#include "gfx/gfx.h"

namespace pm::menu {

std::optional<char32_t> mnemonicOf(std::string_view text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '~')
            continue;
        if (text[i + 1] == '~') {
            ++i;
            continue;
        }
        return gfx::cp850ToUnicode(static_cast<unsigned char>(text[i + 1]));
    }
    return std::nullopt;
}

} // namespace pm::menu
