#include "base/pixel_memory.h"

#include <new>
#include <sys/mman.h>
#include <sys/shm.h>
#include <unistd.h>
#include <utility>

namespace base {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

#ifdef MADV_POPULATE_WRITE
constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int kPopulateWrite = 23; // Linux 5.14
#endif

std::size_t roundUp(std::size_t n, std::size_t to) {
    return (n + to - 1) / to * to;
}

} // namespace

PixelMemory::PixelMemory(std::size_t bytes) {
    if (bytes == 0)
        return;
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const bool huge = bytes >= kHugePage;
    const std::size_t align = huge ? kHugePage : page;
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

PixelMemory PixelMemory::shared(std::size_t bytes) {
    PixelMemory m;
    if (bytes == 0)
        return m;
    int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0)
        return m;
    void* p = shmat(id, nullptr, 0);
    // Removed at once: the segment lives on while attached (here and in the
    // server) and cannot outlive the program.
    shmctl(id, IPC_RMID, nullptr);
    if (p == reinterpret_cast<void*>(-1))
        return m;
    // The caller fills every byte next: one call that faults all the pages
    // in costs far less than a fault per page (half the time of the first
    // fill on a virtual machine). Only a hint; older kernels refuse it.
    madvise(p, bytes, kPopulateWrite);
    m.data_ = static_cast<std::uint8_t*>(p);
    m.size_ = bytes;
    m.mapped_ = bytes;
    m.sharedId_ = id;
    return m;
}

PixelMemory::~PixelMemory() {
    release();
}

PixelMemory::PixelMemory(PixelMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)), sharedId_(std::exchange(other.sharedId_, -1)) {}

PixelMemory& PixelMemory::operator=(PixelMemory&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
        sharedId_ = std::exchange(other.sharedId_, -1);
    }
    return *this;
}

void PixelMemory::release() {
    if (data_ && sharedId_ >= 0)
        shmdt(data_);
    else if (data_)
        munmap(data_, mapped_);
    data_ = nullptr;
    sharedId_ = -1;
    size_ = 0;
    mapped_ = 0;
}

} // namespace base
