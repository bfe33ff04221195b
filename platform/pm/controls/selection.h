// The selection of a text control: an anchor where it started and a cursor
// where the caret is; both are byte offsets. An empty selection is just the
// caret.
#pragma once

#include <algorithm>
#include <cstddef>

namespace pm::controls {

struct Selection {
    std::size_t anchor = 0;
    std::size_t cursor = 0;

    std::size_t min() const { return std::min(anchor, cursor); }
    std::size_t max() const { return std::max(anchor, cursor); }
    bool empty() const { return anchor == cursor; }
    std::size_t length() const { return max() - min(); }

    // Moves the caret; with extend the anchor stays, else the selection
    // collapses to the new position.
    void moveTo(std::size_t pos, bool extend) {
        cursor = pos;
        if (!extend)
            anchor = pos;
    }
    void set(std::size_t a, std::size_t c) {
        anchor = a;
        cursor = c;
    }
    // Where an arrow key without Shift puts the caret when text is
    // selected: at the selection's edge in the direction of the arrow.
    std::size_t edge(bool forward) const { return forward ? max() : min(); }
    bool operator==(const Selection&) const = default;
};

} // namespace pm::controls
