// A piece of the multi-line edit control's text: at most its capacity (64 KiB
// unless a test wants less) and a bitmap with one bit per byte that marks
// the bytes ending a line break (an LF, or a CR not followed by LF). The
// bitmap costs an eighth of the text whatever the line lengths, and counting
// or finding breaks in it is a run of popcounts.
//
// The front of the first chunk can be dropped without moving bytes: skipped
// bytes stay until the whole chunk goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pm::controls {

class TextChunk {
public:
    static constexpr std::size_t kCapacity = 64 * 1024;
    static constexpr int kNoByte = -1; // no byte follows: the end of the text

    explicit TextChunk(std::size_t capacity = kCapacity) : capacity_(capacity) {}

    // Live bytes and indexes only (the dropped front is not counted).
    std::string_view bytes() const { return std::string_view(data_).substr(skip_); }
    std::size_t size() const { return data_.size() - skip_; }
    std::size_t breaks() const { return breaks_; }
    // Bytes that may still be added before the chunk is full.
    std::size_t room() const { return capacity_ > data_.size() ? capacity_ - data_.size() : 0; }
    std::size_t capacity() const { return capacity_; }

    // Edits. Break bits from at-1 (the CR there may have changed meaning)
    // to the end are recomputed; next is the byte after the chunk.
    void insert(std::size_t at, std::string_view s, int next);
    void erase(std::size_t from, std::size_t to, int next);
    // Drops n bytes from the front; returns the breaks among them.
    std::size_t dropFront(std::size_t n);
    // Re-reads the meaning of the last byte after the byte following the
    // chunk changed.
    void setNextByte(int next);

    bool isBreak(std::size_t i) const;
    std::size_t breaksBefore(std::size_t i) const; // breaks at indexes < i
    std::size_t nthBreak(std::size_t k) const;     // index of the k-th break (from 0)

    // For chunks that will be filled: reserves the full size at once.
    void reserveFull();
    std::size_t memoryUsed() const;

private:
    void markFrom(std::size_t from, int next); // data_ indexes
    std::size_t countBits(std::size_t from, std::size_t to) const;

    std::size_t capacity_;
    std::string data_;
    std::size_t skip_ = 0;
    std::vector<std::uint64_t> bits_; // indexed like data_
    std::size_t breaks_ = 0;
};

} // namespace pm::controls
