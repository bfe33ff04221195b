#include "controls/control_text.h"

#include "base/utf8.h"
#include "gfx/fold_case.h"
#include "gfx/gfx.h"
#include "gfx/mnemonic.h"

#include <vector>

namespace pm::dialogs {

namespace {

char32_t decodeAt(std::string_view s) {
    auto lead = static_cast<unsigned char>(s[0]);
    std::size_t n = base::utf8CharLength(lead);
    return n > s.size() ? lead : base::utf8CodePoint(s, n);
}

} // namespace

char32_t firstCodePoint(std::string_view utf8) {
    return utf8.empty() ? 0 : decodeAt(utf8);
}

std::string windowText(HWND hwnd) {
    LONG n = WinQueryWindowTextLength(hwnd);
    // One byte more for the closing NUL; the returned string ends at the first NUL.
    std::vector<char> buf(static_cast<std::size_t>(n) + 1, '\0');
    WinQueryWindowText(hwnd, n + 1, buf.data());
    return std::string(buf.data());
}

std::string displayText(std::string_view bytes) {
    return base::isUtf8(bytes) ? std::string(bytes) : gfx::cp850ToUtf8(bytes);
}

bool mnemonicMatches(std::string_view utf8, ULONG ch) {
    gfx::MnemonicText m = gfx::stripMnemonic(utf8);
    if (m.index < 0 || ch == 0)
        return false;
    char32_t marked = decodeAt(std::string_view(m.text).substr(static_cast<std::size_t>(m.index)));
    return gfx::foldCase(marked) == gfx::foldCase(static_cast<char32_t>(ch));
}

} // namespace pm::dialogs
