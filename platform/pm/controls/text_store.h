// The text of a multi-line edit control: a sequence of chunks, so that
// appending never copies what is already there and dropping the oldest text
// is cheap; line breaks are found through each chunk's break bitmap.
//
// Positions are byte offsets from the start of the text held. Lines break at
// LF, CR LF and a lone CR; a CR at the end of the text is a break until an LF
// arrives after it.
#pragma once

#include "controls/text_chunk.h"

#include <deque>
#include <string>
#include <string_view>

namespace pm::controls {

class TextStore {
public:
    // Small chunks are for tests, which want many chunk boundaries.
    explicit TextStore(std::size_t chunkCapacity = TextChunk::kCapacity)
        : chunkCapacity_(chunkCapacity) {}

    std::size_t size() const { return size_; }
    std::size_t lineCount() const { return breaks_ + 1; }
    std::size_t lineStart(std::size_t line) const; // line < lineCount()
    std::size_t lineEnd(std::size_t line) const;   // where its line break starts
    std::size_t lineOf(std::size_t pos) const;
    unsigned char at(std::size_t pos) const; // pos < size()
    std::string copy(std::size_t from, std::size_t to) const;
    // Calls f(std::string_view) with the pieces of [from, to) in order until
    // f returns false.
    template <class F> void read(std::size_t from, std::size_t to, F&& f) const;

    void insert(std::size_t pos, std::string_view s);
    void erase(std::size_t from, std::size_t to);
    void dropFront(std::size_t n);
    void clear();

    std::size_t memoryUsed() const;

private:
    struct Piece {
        explicit Piece(std::size_t capacity) : chunk(capacity) {}
        TextChunk chunk;
        // Counted from the first byte ever held, dropped text included, so
        // that dropping the front changes no other piece.
        std::size_t start = 0;
        std::size_t lineBase = 0; // breaks before the piece
    };

    std::size_t pieceAt(std::size_t pos) const; // the piece holding byte pos
    std::size_t offsetIn(std::size_t piece, std::size_t pos) const {
        return pos + origin_ - pieces_[piece].start;
    }
    int byteAfter(std::size_t piece) const;
    void fixBoundary(std::size_t piece);
    void mergeIfSmall(std::size_t piece);
    void renumber(std::size_t from);

    std::size_t chunkCapacity_;
    std::deque<Piece> pieces_;
    std::size_t size_ = 0;
    std::size_t breaks_ = 0;
    std::size_t origin_ = 0;       // bytes dropped so far
    std::size_t originBreaks_ = 0; // breaks dropped so far
};

template <class F> void TextStore::read(std::size_t from, std::size_t to, F&& f) const {
    if (from >= to || from >= size_)
        return;
    to = std::min(to, size_);
    for (std::size_t k = pieceAt(from); k < pieces_.size() && from < to; ++k) {
        std::string_view b = pieces_[k].chunk.bytes();
        std::size_t off = offsetIn(k, from);
        std::size_t n = std::min(b.size() - off, to - from);
        if (!f(b.substr(off, n)))
            return;
        from += n;
    }
}

} // namespace pm::controls
