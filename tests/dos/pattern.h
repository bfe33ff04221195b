// The byte pattern that the child helper writes: every value 0..255 occurs,
// CR, LF, NUL and Ctrl-Z included, and no short period repeats, so that a
// lost, doubled or reordered piece shows.
#pragma once

#include <cstddef>
#include <string>

namespace qvtest {

inline std::string pattern(std::size_t n) {
    std::string out(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<char>((i * 7 + i / 256 + i / 65536) & 0xFF);
    return out;
}

} // namespace qvtest
