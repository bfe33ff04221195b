// The driver's own copy of a host window's pixels. Presenting threads store
// into it; the driver thread takes what changed and shows it, and can show it
// all again whenever the desktop asks, without going back to the window system.
#pragma once

#include "gfx/gfx.h"
#include "gfx/pixel_memory.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace host::sdl {

// The parts of a window's pixels that changed since they were last shown.
// A handful of separate rectangles are kept; beyond that they merge into one
// bounding box, which costs less than tracking every small area.
class DirtyRegion {
public:
    void add(const SDL_Rect& r);
    void clear() { rects_.clear(); }
    bool empty() const { return rects_.empty(); }
    const std::vector<SDL_Rect>& rects() const { return rects_; }

private:
    static constexpr std::size_t kMaxRects = 8;
    std::vector<SDL_Rect> rects_;
};

struct PixelView {
    const std::uint32_t* pixels; // 0xAARRGGBB, row 0 at the top
    int width;
    int height;
    int stride;   // bytes per row
    bool resized; // the size changed since the last take: everything is new
};

class WindowPixels {
public:
    // Copies the areas (top-left coordinates) of surface. A surface of another
    // size than before replaces the whole copy.
    void store(const gfx::Surface& surface, const std::vector<gfx::Rect>& areasFromTop);

    bool hasChanges() const;
    bool hasContent() const;

    // Calls use with the pixels and the changed rectangles, under the lock, and
    // forgets the changes; false (without calling) when nothing changed.
    bool
    takeChanges(const std::function<void(const PixelView&, const std::vector<SDL_Rect>&)>& use);

    // Calls use with all the pixels under the lock; false when there are none.
    bool withAll(const std::function<void(const PixelView&)>& use) const;

private:
    PixelView view(bool resized) const;
    std::uint32_t* data() const { return reinterpret_cast<std::uint32_t*>(pixels_.data()); }

    mutable std::mutex lock_;
    gfx::PixelMemory pixels_;
    int width_ = 0;
    int height_ = 0;
    bool resized_ = false;
    DirtyRegion dirty_;
};

} // namespace host::sdl
