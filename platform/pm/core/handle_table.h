// Maps 32-bit handles to objects. A handle packs a slot index with the slot's
// generation, so a handle of a destroyed object, or one made up, is refused
// rather than reaching whatever took the slot later.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace pm {

template <class T> class HandleTable {
public:
    // base keeps handles clear of small reserved values (e.g. HWND_DESKTOP).
    explicit HandleTable(std::uint32_t tag) : tag_(tag) {}

    std::uint32_t add(std::shared_ptr<T> object) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        }
        Slot& s = slots_[index];
        s.object = std::move(object);
        return encode(index, s.generation);
    }

    std::shared_ptr<T> find(std::uint32_t handle) const {
        std::uint32_t index, generation;
        if (!decode(handle, index, generation))
            return nullptr;
        const Slot& s = slots_[index];
        if (s.generation != generation)
            return nullptr;
        return s.object;
    }

    bool remove(std::uint32_t handle) {
        std::uint32_t index, generation;
        if (!decode(handle, index, generation))
            return false;
        Slot& s = slots_[index];
        if (s.generation != generation || !s.object)
            return false;
        s.object.reset();
        s.generation = (s.generation + 1) & kGenerationMask;
        free_.push_back(index);
        return true;
    }

    template <class F> void forEach(F f) const {
        for (const Slot& s : slots_)
            if (s.object)
                f(s.object);
    }

private:
    // Layout: tag (4 bits) | generation (10 bits) | index (18 bits).
    static constexpr std::uint32_t kIndexBits = 18;
    static constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
    static constexpr std::uint32_t kGenerationMask = (1u << 10) - 1;

    struct Slot {
        std::shared_ptr<T> object;
        std::uint32_t generation = 0;
    };

    std::uint32_t encode(std::uint32_t index, std::uint32_t generation) const {
        return (tag_ << 28) | (generation << kIndexBits) | (index + 1);
    }
    bool decode(std::uint32_t handle, std::uint32_t& index, std::uint32_t& generation) const {
        if ((handle >> 28) != tag_)
            return false;
        std::uint32_t raw = handle & kIndexMask;
        if (raw == 0 || raw > slots_.size())
            return false;
        index = raw - 1;
        generation = (handle >> kIndexBits) & kGenerationMask;
        return true;
    }

    std::uint32_t tag_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

} // namespace pm
