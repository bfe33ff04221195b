/*
 * Keeps the break bitmap and the count breaks_ in step with the text. Insert and erase change the
 * bytes first and then call markFrom, which rescans from the byte before the edit to the end.
 * Public indexes count from the first live byte, so skip_ is added on the way in. Dropping the
 * front moves only skip_ and the count.
 */
#include "controls/text_chunk.h"

#include <algorithm>
#include <bit>

namespace pm::controls {

namespace {

constexpr std::size_t kBits = 64;

} // namespace

void TextChunk::insert(std::size_t at, std::string_view s, int next) {
    // Grows by doubling but never past the capacity, so that a full chunk
    // wastes nothing.
    std::size_t need = data_.size() + s.size();
    if (need > data_.capacity())
        data_.reserve(std::max(need, std::min(capacity_, 2 * data_.capacity())));
    data_.insert(skip_ + at, s);
    markFrom(skip_ + (at > 0 ? at - 1 : 0), next);
}

void TextChunk::erase(std::size_t from, std::size_t to, int next) {
    data_.erase(skip_ + from, to - from);
    markFrom(skip_ + (from > 0 ? from - 1 : 0), next);
}

std::size_t TextChunk::dropFront(std::size_t n) {
    std::size_t gone = countBits(skip_, skip_ + n);
    skip_ += n;
    breaks_ -= gone;
    return gone;
}

void TextChunk::setNextByte(int next) {
    if (size() > 0)
        markFrom(data_.size() - 1, next);
}

bool TextChunk::isBreak(std::size_t i) const {
    std::size_t j = skip_ + i;
    return (bits_[j / kBits] >> (j % kBits)) & 1;
}

std::size_t TextChunk::breaksBefore(std::size_t i) const {
    return countBits(skip_, skip_ + i);
}

std::size_t TextChunk::nthBreak(std::size_t k) const {
    std::size_t word = skip_ / kBits;
    // Masks out breaks in the dropped front. The loop below ends only when enough breaks are
    // found, so k must be less than breaks().
    std::uint64_t bits = bits_[word] & (~std::uint64_t{0} << (skip_ % kBits));
    for (;;) {
        auto n = static_cast<std::size_t>(std::popcount(bits));
        if (k < n)
            break;
        k -= n;
        bits = bits_[++word];
    }
    // With bits 10100 in binary and k = 1, one clearing leaves 10000, whose trailing zeros give
    // bit 4.
    for (; k > 0; --k)
        bits &= bits - 1; // clear the lowest set bit
    return word * kBits + static_cast<std::size_t>(std::countr_zero(bits)) - skip_;
}

void TextChunk::reserveFull() {
    data_.reserve(capacity_);
    bits_.reserve((capacity_ + kBits - 1) / kBits);
}

std::size_t TextChunk::memoryUsed() const {
    return sizeof(*this) + data_.capacity() + bits_.capacity() * sizeof(std::uint64_t);
}

void TextChunk::markFrom(std::size_t from, int next) {
    const std::size_t n = data_.size();
    // Counted over the old extent: after an erase, bits past the new end
    // are stale and are cleared with the rest.
    breaks_ -= countBits(std::max(from, skip_), bits_.size() * kBits);
    std::size_t words = (n + kBits - 1) / kBits;
    if (words > bits_.capacity())
        bits_.reserve(
            std::max(words, std::min((capacity_ + kBits - 1) / kBits, 2 * bits_.capacity())));
    bits_.resize(words);
    // Bits below from are kept: for from = 66, word 1 keeps its bits 0 and 1, and later words
    // become zero.
    for (std::size_t w = from / kBits; w < bits_.size(); ++w)
        bits_[w] &= (w == from / kBits) ? ~(~std::uint64_t{0} << (from % kBits)) : 0;
    const char* d = data_.data();
    for (std::size_t i = from; i < n; ++i) {
        // A CR in the last place depends on next: before an LF it is no break, before kNoByte it
        // is one.
        bool brk = d[i] == '\n' || (d[i] == '\r' && (i + 1 < n ? d[i + 1] != '\n' : next != '\n'));
        if (brk) {
            bits_[i / kBits] |= std::uint64_t{1} << (i % kBits);
            if (i >= skip_)
                ++breaks_;
        }
    }
}

std::size_t TextChunk::countBits(std::size_t from, std::size_t to) const {
    to = std::min(to, bits_.size() * kBits);
    if (from >= to)
        return 0;
    std::size_t count = 0;
    std::size_t w0 = from / kBits, w1 = (to - 1) / kBits;
    for (std::size_t w = w0; w <= w1; ++w) {
        std::uint64_t bits = bits_[w];
        if (w == w0)
            bits &= ~std::uint64_t{0} << (from % kBits);
        // When to is on a word boundary the last word counts in full and needs no mask. The range
        // 60 to 70 takes bits 60 to 63 of word 0 and bits 0 to 5 of word 1.
        if (w == w1 && to % kBits)
            bits &= ~(~std::uint64_t{0} << (to % kBits));
        count += static_cast<std::size_t>(std::popcount(bits));
    }
    return count;
}

} // namespace pm::controls
