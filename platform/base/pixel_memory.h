// Memory for whole-window pixel buffers. A window's pixels run to tens of
// megabytes, and on 4 KiB pages the first touch of each page is a fault of
// its own: for a window filling a 4K screen that alone took longer than the
// rest of showing it. Buffers of a few megabytes therefore ask for the
// kernel's transparent huge pages, where it offers them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace base {

class PixelMemory {
public:
    PixelMemory() = default;
    // Zero-filled; throws std::bad_alloc when the memory cannot be had.
    explicit PixelMemory(std::size_t bytes);
    // Zero-filled memory a display server can map as well (System V shared
    // memory, already marked for removal so that it goes with its last
    // user); empty when the system gives none.
    static PixelMemory shared(std::size_t bytes);
    ~PixelMemory();
    PixelMemory(PixelMemory&& other) noexcept;
    PixelMemory& operator=(PixelMemory&& other) noexcept;
    PixelMemory(const PixelMemory&) = delete;
    PixelMemory& operator=(const PixelMemory&) = delete;

    std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The shared segment's id; -1 for private memory.
    int sharedId() const { return sharedId_; }

private:
    void release();

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;
    int sharedId_ = -1;
};

} // namespace base
