/*
 * Walks NUL-separated blocks by pointer and copies each piece into its own string, so the results
 * outlive the block.
 */
#include "arg_block.h"

#include <cstring>

namespace dos {

namespace {

std::vector<std::string> splitParameters(const char* p) {
    std::vector<std::string> out;
    while (*p != '\0') {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p == '\0')
            break;
        std::string word;
        bool quoted = false;
        // A quote toggles the mode without ending the word: a "b c"d gives a and b cd. An empty
        // pair gives an empty argument, and an unclosed quote runs to the end.
        for (; *p != '\0' && (quoted || (*p != ' ' && *p != '\t')); ++p) {
            if (*p == '"')
                quoted = !quoted;
            else
                word += *p;
        }
        out.push_back(std::move(word));
    }
    return out;
}

} // namespace

std::vector<std::string> splitArgumentBlock(PCSZ block) {
    if (block == nullptr)
        return {};
    std::vector<std::string> out{block};
    // Steps over the name's NUL, so a parameter string must follow, even an empty one.
    const char* params = block + std::strlen(block) + 1;
    for (auto& word : splitParameters(params))
        out.push_back(std::move(word));
    return out;
}

std::vector<std::string> splitEnvironmentBlock(PCSZ block) {
    std::vector<std::string> out;
    if (block == nullptr)
        return out;
    for (const char* p = block; *p != '\0'; p += std::strlen(p) + 1)
        out.emplace_back(p);
    return out;
}

} // namespace dos
