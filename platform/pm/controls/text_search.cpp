#include "controls/text_search.h"

#include "gfx/fold_case.h"

#include <algorithm>
#include <cstring>

namespace pm::controls {

namespace {

// Bytes searched at a time; a window reaches on by the pattern's length so
// that a match across its edge (or a chunk's) is found whole.
constexpr std::size_t kWindow = std::size_t{256} << 10;

} // namespace

TextSearch::TextSearch(std::string_view pattern, bool matchCase)
    : pattern_(pattern), matchCase_(matchCase) {
    if (!matchCase_)
        gfx::foldUtf8Case(pattern_.data(), pattern_.size());
}

std::string TextSearch::window(const TextStore& text, std::size_t from, std::size_t to) const {
    std::string bytes = text.copy(from, to);
    if (!matchCase_)
        gfx::foldUtf8Case(bytes.data(), bytes.size());
    return bytes;
}

std::size_t TextSearch::find(std::string_view s, std::size_t pos) const {
    if (pos > s.size() || s.size() - pos < pattern_.size())
        return std::string_view::npos;
    const void* hit = memmem(s.data() + pos, s.size() - pos, pattern_.data(), pattern_.size());
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - s.data())
               : std::string_view::npos;
}

// A window is read with up to a character's worth of bytes on both sides, so
// that the characters at its edges fold as they do anywhere else.
constexpr std::size_t kContext = 3;

std::optional<std::size_t> TextSearch::first(const TextStore& text, std::size_t from,
                                             std::size_t to) const {
    to = std::min(to, text.size());
    const std::size_t m = pattern_.size();
    if (m == 0 || from >= to || to - from < m)
        return std::nullopt;
    // Windows of starts [pos, pos + kWindow), each read with the m - 1
    // bytes after it.
    for (std::size_t pos = from; pos + m <= to; pos += kWindow) {
        const std::size_t ends = std::min(to, pos + kWindow + m - 1);
        const std::size_t read = pos - std::min(pos, kContext);
        std::string bytes = window(text, read, std::min(text.size(), ends + kContext));
        std::size_t at = find(bytes, pos - read);
        if (at != std::string_view::npos && read + at + m <= ends)
            return read + at;
    }
    return std::nullopt;
}

std::optional<std::size_t> TextSearch::last(const TextStore& text, std::size_t from,
                                            std::size_t before) const {
    const std::size_t m = pattern_.size();
    before = std::min(before, text.size());
    if (m == 0 || from >= before || text.size() - from < m)
        return std::nullopt;
    // Windows of starts [start, end), from the last one back.
    std::size_t end = before;
    while (end > from) {
        const std::size_t start = end - std::min(end - from, kWindow);
        const std::size_t read = start - std::min(start, kContext);
        std::string bytes = window(text, read, std::min(text.size(), end + m - 1 + kContext));
        std::optional<std::size_t> found;
        for (std::size_t at = find(bytes, start - read);
             at != std::string_view::npos && read + at < end; at = find(bytes, at + 1))
            if (read + at + m <= text.size())
                found = read + at;
        if (found)
            return found;
        end = start;
    }
    return std::nullopt;
}

std::vector<std::size_t> TextSearch::all(std::string_view bytes) const {
    std::vector<std::size_t> starts;
    if (pattern_.empty() || bytes.size() < pattern_.size())
        return starts;
    std::string folded;
    if (!matchCase_) {
        folded.assign(bytes);
        gfx::foldUtf8Case(folded.data(), folded.size());
        bytes = folded;
    }
    for (std::size_t at = find(bytes, 0); at != std::string_view::npos; at = find(bytes, at + 1))
        starts.push_back(at);
    return starts;
}

} // namespace pm::controls
