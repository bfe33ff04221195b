#include "host/sdl/frame_buffer.h"

#include <mutex>
#include <vector>

namespace host::sdl {

namespace {

void copyArea(const PixelView& from, SDL_Surface* to, const SDL_Rect& r) {
    const auto* src = reinterpret_cast<const std::uint8_t*>(from.pixels) +
                      static_cast<std::size_t>(r.y) * from.stride +
                      static_cast<std::size_t>(r.x) * 4;
    auto* dst = static_cast<std::uint8_t*>(to->pixels) + static_cast<std::size_t>(r.y) * to->pitch +
                static_cast<std::size_t>(r.x) * to->format->BytesPerPixel;
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, src, from.stride, to->format->format, dst,
                      to->pitch);
}

// The window system's pixels (0xAARRGGBB words) are the frame buffer's own
// format when it has 32 bits a pixel and no alpha of its own to keep.
bool lendable(const SDL_Surface* s) {
    return s->format->format == SDL_PIXELFORMAT_RGB888 ||
           s->format->format == SDL_PIXELFORMAT_ARGB8888;
}

void whiten(SDL_Surface* s) {
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 255, 255));
}

} // namespace

bool FrameBuffer::draw(SDL_Window* window, WindowPixels& pixels, bool whole) {
    std::unique_lock<std::mutex> g(pixels.lock_);
    // Made again by SDL after the window's size changed, perhaps before the
    // event that tells of it, freeing the old one: presenters wait meanwhile.
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target) {
        pixels.takeBackLocked(false);
        return false;
    }
    bool fresh = target->pixels != pixels_ || target->w != width_ || target->h != height_;
    if (fresh) {
        whole = true;
        pixels_ = target->pixels;
        width_ = target->w;
        height_ = target->h;
    }
    if (lendable(target)) {
        if (fresh || !pixels.lent_) {
            // A new one holds nothing yet: white until the picture is in.
            pixels.takeBackLocked(true);
            whiten(target);
            pixels.lendLocked(target->pixels, target->w, target->h, target->pitch);
        }
        std::vector<SDL_Rect> changed = pixels.takeDirtyLocked();
        if (whole)
            SDL_UpdateWindowSurface(window);
        else if (!changed.empty())
            SDL_UpdateWindowSurfaceRects(window, changed.data(), static_cast<int>(changed.size()));
        return true;
    }
    if (pixels.lending_)
        pixels.takeBackLocked(false);
    g.unlock();
    SDL_Rect bounds{0, 0, target->w, target->h};
    std::vector<SDL_Rect> shown;
    auto copy = [&](const PixelView& view, const std::vector<SDL_Rect>& rects) {
        SDL_Rect content{0, 0, view.width, view.height};
        SDL_Rect part;
        if (whole) {
            // While the window system catches up with a resize, the rest
            // stays blank rather than showing an older picture.
            whiten(target);
            if (SDL_IntersectRect(&content, &bounds, &part))
                copyArea(view, target, part);
            return;
        }
        for (const SDL_Rect& r : rects)
            if (SDL_IntersectRect(&r, &bounds, &part) &&
                SDL_IntersectRect(&part, &content, &part)) {
                copyArea(view, target, part);
                shown.push_back(part);
            }
    };
    bool changed = pixels.takeChanges(copy);
    if (whole) {
        if (!changed && !pixels.withAll([&](const PixelView& v) { copy(v, {}); }))
            whiten(target);
        SDL_UpdateWindowSurface(window);
    } else if (!shown.empty()) {
        SDL_UpdateWindowSurfaceRects(window, shown.data(), static_cast<int>(shown.size()));
    }
    return true;
}

void FrameBuffer::release(WindowPixels& pixels) {
    std::lock_guard<std::mutex> g(pixels.lock_);
    if (pixels.lending_)
        pixels.takeBackLocked(false);
}

} // namespace host::sdl
