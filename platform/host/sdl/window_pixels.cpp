#include "host/sdl/window_pixels.h"

#include <cstring>

namespace host::sdl {

void DirtyRegion::add(const SDL_Rect& r) {
    if (r.w <= 0 || r.h <= 0)
        return;
    SDL_Rect merged = r;
    // Absorb every rectangle the new one touches, repeating as it grows.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = rects_.begin(); it != rects_.end(); ++it) {
            if (SDL_HasIntersection(&*it, &merged)) {
                SDL_UnionRect(&*it, &merged, &merged);
                rects_.erase(it);
                grew = true;
                break;
            }
        }
    }
    rects_.push_back(merged);
    if (rects_.size() > kMaxRects) {
        SDL_Rect box = rects_.front();
        for (const SDL_Rect& each : rects_)
            SDL_UnionRect(&box, &each, &box);
        rects_.assign(1, box);
    }
}

namespace {

void copyRows(const gfx::Surface& from, std::uint32_t* to, int toWidth, const SDL_Rect& r) {
    const auto* src = reinterpret_cast<const unsigned char*>(from.pixels());
    int stride = from.stride();
    for (int row = r.y; row < r.y + r.h; ++row)
        std::memcpy(to + static_cast<std::size_t>(row) * toWidth + r.x,
                    src + static_cast<std::size_t>(row) * stride + r.x * 4,
                    static_cast<std::size_t>(r.w) * 4);
}

} // namespace

void WindowPixels::store(const gfx::Surface& surface, const std::vector<gfx::Rect>& areasFromTop) {
    int w = surface.pixelWidth();
    int h = surface.pixelHeight();
    SDL_Rect whole{0, 0, w, h};
    std::lock_guard<std::mutex> g(lock_);
    if (w != width_ || h != height_) {
        // The old pixels go first: both at once would be the process's
        // largest moment when a window grows to the screen's size.
        pixels_ = gfx::PixelMemory();
        width_ = height_ = 0;
        pixels_ = gfx::PixelMemory(static_cast<std::size_t>(w) * h * 4);
        width_ = w;
        height_ = h;
        copyRows(surface, data(), w, whole);
        dirty_.clear();
        dirty_.add(whole);
        resized_ = true;
        return;
    }
    for (const gfx::Rect& area : areasFromTop) {
        // In top-left rectangles yBottom holds the upper edge.
        gfx::Rect a = surface.pixelArea(area);
        SDL_Rect r{a.xLeft, a.yBottom, a.width(), a.height()};
        SDL_Rect clipped;
        if (!SDL_IntersectRect(&r, &whole, &clipped))
            continue;
        copyRows(surface, data(), w, clipped);
        dirty_.add(clipped);
    }
}

bool WindowPixels::hasChanges() const {
    std::lock_guard<std::mutex> g(lock_);
    return !dirty_.empty();
}

bool WindowPixels::hasContent() const {
    std::lock_guard<std::mutex> g(lock_);
    return !pixels_.empty();
}

PixelView WindowPixels::view(bool resized) const {
    return PixelView{data(), width_, height_, width_ * 4, resized};
}

bool WindowPixels::takeChanges(
    const std::function<void(const PixelView&, const std::vector<SDL_Rect>&)>& use) {
    std::lock_guard<std::mutex> g(lock_);
    if (dirty_.empty())
        return false;
    use(view(resized_), dirty_.rects());
    dirty_.clear();
    resized_ = false;
    return true;
}

bool WindowPixels::withAll(const std::function<void(const PixelView&)>& use) const {
    std::lock_guard<std::mutex> g(lock_);
    if (pixels_.empty())
        return false;
    use(view(true));
    return true;
}

} // namespace host::sdl
