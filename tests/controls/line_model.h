// The plain reading of line breaks that the controls must agree with: a
// line starts after an LF, and after a CR that no LF follows.
#pragma once

#include <string>
#include <vector>

namespace ctltest {

inline std::vector<std::size_t> lineStarts(const std::string& s) {
    std::vector<std::size_t> starts{0};
    for (std::size_t p = 1; p <= s.size(); ++p) {
        char before = s[p - 1];
        if (before == '\n' || (before == '\r' && (p == s.size() || s[p] != '\n')))
            starts.push_back(p);
    }
    return starts;
}

inline std::size_t lineCount(const std::string& s) {
    return lineStarts(s).size();
}

} // namespace ctltest
