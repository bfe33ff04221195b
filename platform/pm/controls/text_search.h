// Finding text in a multi-line edit control's store: forwards or
// backwards, with or without regard to case, across the store's chunks. A
// match is the pattern's bytes; without case, letters match their capitals
// and small letters (UTF-8, where both are as long).
#pragma once

#include "controls/text_store.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm::controls {

class TextSearch {
public:
    TextSearch(std::string_view pattern, bool matchCase);

    std::size_t size() const { return pattern_.size(); }
    bool empty() const { return pattern_.empty(); }
    bool matchCase() const { return matchCase_; }
    const std::string& pattern() const { return pattern_; }

    // The first match that starts at or after from and ends by to.
    std::optional<std::size_t> first(const TextStore& text, std::size_t from, std::size_t to) const;
    // The last match that starts before before and at or after from.
    std::optional<std::size_t> last(const TextStore& text, std::size_t from,
                                    std::size_t before) const;
    // Where every match inside bytes starts, in order, overlapping ones too.
    std::vector<std::size_t> all(std::string_view bytes) const;

private:
    // [from, to) copied out, folded when case does not matter.
    std::string window(const TextStore& text, std::size_t from, std::size_t to) const;
    // The first match in s at or after pos, or npos.
    std::size_t find(std::string_view s, std::size_t pos) const;

    std::string pattern_; // folded when case does not matter
    bool matchCase_;
};

} // namespace pm::controls
