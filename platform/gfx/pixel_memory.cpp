/*
 * Maps zero-filled anonymous pages for pixels, aligning buffers of 2 MiB or more so that the
 * kernel can back them with huge pages. size_ keeps the bytes asked for, mapped_ the rounded
 * length that munmap needs. A move hands the mapping over and empties the source, so one object
 * unmaps it.
 */
#include "gfx/pixel_memory.h"

#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace gfx {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t roundUp(std::size_t n, std::size_t to) {
    return (n + to - 1) / to * to;
}

} // namespace

PixelMemory::PixelMemory(std::size_t bytes) {
    // mmap fails for a length of zero, so an empty buffer gets no mapping.
    if (bytes == 0)
        return;
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const bool huge = bytes >= kHugePage;
    const std::size_t align = huge ? kHugePage : page;
    // A 3 MiB request rounds to 4 MiB and reserves 6; a mapping starting 1 MiB past a boundary
    // loses 1 MiB at each end.
    const std::size_t length = roundUp(bytes, align);
    // Over-allocate by one alignment and give back the unaligned ends.
    const std::size_t reserve = huge ? length + align : length;
    void* p = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    auto* start = static_cast<std::uint8_t*>(p);
    auto* aligned = start;
    if (huge) {
        aligned = reinterpret_cast<std::uint8_t*>(
            roundUp(reinterpret_cast<std::uintptr_t>(start), align));
        std::size_t head = static_cast<std::size_t>(aligned - start);
        if (head > 0)
            munmap(start, head);
        std::size_t tail = reserve - head - length;
        if (tail > 0)
            munmap(aligned + length, tail);
        // Only a hint: without huge pages the buffer is still good.
        madvise(aligned, length, MADV_HUGEPAGE);
    }
    data_ = aligned;
    size_ = bytes;
    mapped_ = length;
}

PixelMemory::~PixelMemory() {
    release();
}

PixelMemory::PixelMemory(PixelMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

PixelMemory& PixelMemory::operator=(PixelMemory&& other) noexcept {
    // Without this test a self-move would unmap its own pixels.
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

void PixelMemory::release() {
    if (data_)
        munmap(data_, mapped_);
    // Cleared so that a later call cannot unmap the range again.
    data_ = nullptr;
    size_ = 0;
    mapped_ = 0;
}

} // namespace gfx
