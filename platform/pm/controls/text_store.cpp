/*
 * Spreads the text over chunks and finds positions and lines by binary search over the pieces. A
 * piece's start and lineBase include dropped text, so origin_ and originBreaks_ are added before a
 * search and subtracted from results. Insert and erase change chunks first, then repair the break
 * state at piece boundaries, then call renumber; until that has run, pieceAt and the totals may be
 * out of date. No piece is left empty after an edit, which byteAfter relies on.
 */
#include "controls/text_store.h"

#include <algorithm>

namespace pm::controls {

std::size_t TextStore::pieceAt(std::size_t pos) const {
    std::size_t abs = pos + origin_;
    // Finds the first piece that starts beyond abs and steps back one. There must be at least one
    // piece, or the subtraction wraps.
    auto it = std::partition_point(pieces_.begin(), pieces_.end(),
                                   [&](const Piece& p) { return p.start <= abs; });
    return static_cast<std::size_t>(it - pieces_.begin()) - 1;
}

int TextStore::byteAfter(std::size_t piece) const {
    if (piece + 1 >= pieces_.size())
        return TextChunk::kNoByte;
    return static_cast<unsigned char>(pieces_[piece + 1].chunk.bytes()[0]);
}

void TextStore::fixBoundary(std::size_t piece) {
    // A CR at the end of the piece is a break or not depending on the first byte of the next
    // piece.
    if (piece < pieces_.size())
        pieces_[piece].chunk.setNextByte(byteAfter(piece));
}

void TextStore::renumber(std::size_t from) {
    // Each piece builds on the one before, so from must be no later than the first piece whose
    // size, breaks or index changed. Passing the piece count renews just the totals.
    for (std::size_t k = from; k < pieces_.size(); ++k) {
        Piece& p = pieces_[k];
        if (k == 0) {
            p.start = origin_;
            p.lineBase = originBreaks_;
        } else {
            const Piece& prev = pieces_[k - 1];
            p.start = prev.start + prev.chunk.size();
            p.lineBase = prev.lineBase + prev.chunk.breaks();
        }
    }
    if (pieces_.empty()) {
        size_ = breaks_ = 0;
        return;
    }
    const Piece& last = pieces_.back();
    size_ = last.start + last.chunk.size() - origin_;
    breaks_ = last.lineBase + last.chunk.breaks() - originBreaks_;
}

std::size_t TextStore::lineStart(std::size_t line) const {
    if (line == 0 || pieces_.empty())
        return 0;
    std::size_t b = originBreaks_ + line - 1;
    auto it = std::partition_point(pieces_.begin(), pieces_.end(), [&](const Piece& p) {
        return p.lineBase + p.chunk.breaks() <= b;
    });
    if (it == pieces_.end())
        return size_;
    return it->start + it->chunk.nthBreak(b - it->lineBase) + 1 - origin_;
}

std::size_t TextStore::lineEnd(std::size_t line) const {
    if (line + 1 >= lineCount())
        return size_;
    std::size_t e = lineStart(line + 1) - 1;
    // A CR before the LF is never a break of its own, so it is this line's.
    if (at(e) == '\n' && e > 0 && at(e - 1) == '\r')
        --e;
    return e;
}

std::size_t TextStore::lineOf(std::size_t pos) const {
    if (pos >= size_)
        return breaks_; // the end, where output arrives: no counting needed
    if (pos == 0)
        return 0;
    // Counts the breaks up to and including pos - 1, so a break byte itself still belongs to the
    // line it ends.
    std::size_t k = pieceAt(pos - 1);
    const Piece& p = pieces_[k];
    return p.lineBase - originBreaks_ + p.chunk.breaksBefore(offsetIn(k, pos - 1) + 1);
}

unsigned char TextStore::at(std::size_t pos) const {
    std::size_t k = pieceAt(pos);
    return static_cast<unsigned char>(pieces_[k].chunk.bytes()[offsetIn(k, pos)]);
}

std::string TextStore::copy(std::size_t from, std::size_t to) const {
    std::string out;
    if (to > from)
        out.reserve(std::min(to, size_) - std::min(from, size_));
    read(from, to, [&](std::string_view s) {
        out.append(s);
        return true;
    });
    return out;
}

void TextStore::insert(std::size_t pos, std::string_view s) {
    if (s.empty())
        return;
    pos = std::min(pos, size_);
    if (pieces_.empty()) {
        pieces_.emplace_back(chunkCapacity_);
        renumber(0);
    }
    std::size_t k = pos == size_ ? pieces_.size() - 1 : pieceAt(pos);
    std::size_t off = offsetIn(k, pos);
    TextChunk& chunk = pieces_[k].chunk;
    if (s.size() <= chunk.room()) {
        chunk.insert(off, s, byteAfter(k));
    } else {
        // What does not fit, the new text and the chunk's tail behind it,
        // goes into new chunks after this one.
        std::string joined;
        if (off < chunk.size()) {
            joined.reserve(s.size() + chunk.size() - off);
            joined.append(s).append(chunk.bytes().substr(off));
            chunk.erase(off, chunk.size(), TextChunk::kNoByte);
            s = joined;
        }
        const int successor = byteAfter(k);
        auto nextAfter = [&](std::size_t used) {
            return used < s.size() ? static_cast<unsigned char>(s[used]) : successor;
        };
        // With capacity 8, "abcdef" and "XYZWV" inserted at 2, s is now "XYZWVcdef": the chunk
        // keeps "ab" and takes "XYZWVc", and a new piece gets "def".
        std::size_t done = std::min(chunk.room(), s.size());
        chunk.insert(off, s.substr(0, done), nextAfter(done));
        for (std::size_t at = k + 1; done < s.size(); ++at) {
            Piece piece(chunkCapacity_);
            std::size_t n = std::min(chunkCapacity_, s.size() - done);
            if (n == chunkCapacity_ || at == pieces_.size())
                piece.chunk.reserveFull(); // the usual case: more will follow
            piece.chunk.insert(0, s.substr(done, n), nextAfter(done + n));
            // Inserting into a deque invalidates references, so chunk must not be used from here
            // on.
            pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(at), std::move(piece));
            done += n;
        }
    }
    // Text put in front of piece k changes what follows piece k - 1 and perhaps its break count,
    // which is why renumber starts there too.
    if (off == 0 && k > 0)
        fixBoundary(k - 1);
    renumber(k > 0 ? k - 1 : 0);
}

void TextStore::erase(std::size_t from, std::size_t to) {
    to = std::min(to, size_);
    if (from >= to)
        return;
    std::size_t k = pieceAt(from);
    std::size_t off = offsetIn(k, from);
    std::size_t left = to - from;
    for (std::size_t i = k; left > 0;) {
        TextChunk& chunk = pieces_[i].chunk;
        std::size_t n = std::min(left, chunk.size() - off);
        if (n == chunk.size()) {
            pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            chunk.erase(off, off + n, byteAfter(i));
            ++i;
        }
        left -= n;
        off = 0;
    }
    std::size_t first = k > 0 ? k - 1 : 0;
    // The byteAfter passed in the loop may come from a piece that was cut or removed later, so the
    // boundaries around the cut are read again. fixBoundary ignores indexes past the end.
    for (std::size_t i = first; i <= k + 1; ++i)
        fixBoundary(i);
    mergeIfSmall(k);
    renumber(first);
}

// Keeps many small edits from leaving the text in crumbs.
void TextStore::mergeIfSmall(std::size_t piece) {
    for (std::size_t i : {piece, piece > 0 ? piece - 1 : piece}) {
        if (i + 1 >= pieces_.size())
            continue;
        TextChunk& a = pieces_[i].chunk;
        const TextChunk& b = pieces_[i + 1].chunk;
        // Stopping at half the capacity leaves the joined piece space to grow. room() is checked
        // as well, because dropped bytes still take up space in a.
        if (a.size() + b.size() > chunkCapacity_ / 2 || b.size() > a.room())
            continue;
        a.insert(a.size(), b.bytes(), byteAfter(i + 1));
        pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(i + 1));
        return;
    }
}

void TextStore::dropFront(std::size_t n) {
    n = std::min(n, size_);
    while (n > 0) {
        Piece& p = pieces_.front();
        if (n >= p.chunk.size()) {
            origin_ += p.chunk.size();
            originBreaks_ += p.chunk.breaks();
            n -= p.chunk.size();
            pieces_.pop_front();
        } else {
            std::size_t gone = p.chunk.dropFront(n);
            p.start += n;
            p.lineBase += gone;
            origin_ += n;
            originBreaks_ += gone;
            n = 0;
        }
    }
    renumber(pieces_.size()); // only the totals
}

void TextStore::clear() {
    pieces_.clear();
    size_ = breaks_ = origin_ = originBreaks_ = 0;
}

std::size_t TextStore::memoryUsed() const {
    std::size_t total = sizeof(*this);
    // The chunk's own figure already includes sizeof(TextChunk), which is also part of
    // sizeof(Piece).
    for (const Piece& p : pieces_)
        total += p.chunk.memoryUsed() + sizeof(Piece) - sizeof(TextChunk);
    return total;
}

} // namespace pm::controls
