/*
 * Strips the tilde markup in one pass, copying bytes and noting where the first marked character
 * lands in the output.
 */
#include "gfx/mnemonic.h"
#include "base/utf8.h"

#include <algorithm>

namespace gfx {

MnemonicText stripMnemonic(std::string_view utf8) {
    MnemonicText out;
    out.text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] != '~' || i + 1 == utf8.size()) {
            out.text += utf8[i];
            continue;
        }
        ++i; // now at the character after the tilde
        // A doubled tilde never sets the index: "A~~~B" gives "A~B" with index 2.
        if (utf8[i] != '~' && out.index < 0) {
            out.index = static_cast<int>(out.text.size());
            out.length = static_cast<int>(std::min(
                base::utf8CharLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i));
        }
        out.text += utf8[i];
    }
    return out;
}

} // namespace gfx
