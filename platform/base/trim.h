// Trimming of white space around words read from names and scripts.
#pragma once

#include <cctype>
#include <string_view>

namespace base {

// s without leading and trailing white space (as the C locale classes it).
inline std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

} // namespace base
