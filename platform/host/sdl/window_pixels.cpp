/*
 * Takes in pictures from presenting threads and hands on the pixels with the rectangles that
 * changed, all behind one mutex. store() writes to the own copy or, between lendLocked() and
 * takeBackLocked(), to the frame buffer's memory, and notes the written areas in the dirty region.
 * takeChanges() and withAll() serve the own copy, while takeDirtyLocked() gives the rectangles to
 * a caller that already holds the lock. A flag marks that part of the latest picture is lacking,
 * until a whole one is stored or asked for.
 */
#include "host/sdl/window_pixels.h"

#include <algorithm>
#include <cstring>

namespace host::sdl {

// Keeps the held rectangles free of overlap. With {0,0,10,10} and {20,0,10,10} held, adding
// {5,0,20,10} grows it first to {0,0,25,10}, then to {0,0,30,10}, which alone remains.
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
                // The erase invalidated the iterator, and the larger rectangle may now touch ones
                // already passed, so the scan starts over.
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

// r must lie inside both pictures, since nothing is clipped here. Widening to size_t comes before
// the multiplication, so large offsets do not overflow int.
void copyRows(const std::uint8_t* from, int fromPitch, std::uint8_t* to, int toPitch,
              const SDL_Rect& r) {
    for (int row = r.y; row < r.y + r.h; ++row)
        std::memcpy(
            to + static_cast<std::size_t>(row) * toPitch + static_cast<std::size_t>(r.x) * 4,
            from + static_cast<std::size_t>(row) * fromPitch + static_cast<std::size_t>(r.x) * 4,
            static_cast<std::size_t>(r.w) * 4);
}

void copyRows(const QvPixels& from, std::uint8_t* to, int toPitch, const SDL_Rect& r) {
    copyRows(reinterpret_cast<const std::uint8_t*>(from.pixels), from.stride, to, toPitch, r);
}

} // namespace

void WindowPixels::store(const QvPixels& picture, const std::vector<gfx::Rect>& areas) {
    int w = picture.width;
    int h = picture.height;
    SDL_Rect whole{0, 0, w, h};
    std::lock_guard<std::mutex> g(lock_);
    pictureWidth_ = w;
    pictureHeight_ = h;
    // Lent memory is never resized here. Between two loans lent_ is null, and then only the
    // picture's size is kept.
    if (lending_) {
        if (!lent_ || w != lentWidth_ || h != lentHeight_) {
            incomplete_ = true;
            return;
        }
    } else if (w != width_ || h != height_) {
        // The old pixels go first: both at once would be the process's
        // largest moment when a window grows to the screen's size.
        pixels_ = base::PixelMemory();
        width_ = height_ = 0;
        pixels_ = base::PixelMemory(static_cast<std::size_t>(w) * h * 4);
        width_ = w;
        height_ = h;
        copyRows(picture, pixels_.data(), w * 4, whole);
        dirty_.clear();
        dirty_.add(whole);
        resized_ = true;
        incomplete_ = false;
        return;
    }
    std::uint8_t* to = lending_ ? lent_ : pixels_.data();
    int pitch = lending_ ? lentPitch_ : w * 4;
    for (const gfx::Rect& a : areas) {
        // In top-left rectangles yBottom holds the upper edge.
        SDL_Rect r{a.xLeft, a.yBottom, a.width(), a.height()};
        SDL_Rect clipped;
        if (!SDL_IntersectRect(&r, &whole, &clipped))
            continue;
        copyRows(picture, to, pitch, clipped);
        dirty_.add(clipped);
        // Only an area covering the whole picture makes up for what was missed; smaller ones leave
        // the gap marked.
        if (SDL_RectEquals(&clipped, &whole))
            incomplete_ = false;
    }
}

bool WindowPixels::hasChanges() const {
    std::lock_guard<std::mutex> g(lock_);
    return !dirty_.empty();
}

bool WindowPixels::hasContent() const {
    std::lock_guard<std::mutex> g(lock_);
    if (lending_)
        return lent_ && pictureWidth_ == lentWidth_ && pictureHeight_ == lentHeight_ &&
               !incomplete_;
    return !pixels_.empty();
}

bool WindowPixels::hasPicture() const {
    std::lock_guard<std::mutex> g(lock_);
    return pictureWidth_ > 0;
}

bool WindowPixels::wantsWholePicture() {
    std::lock_guard<std::mutex> g(lock_);
    if (!incomplete_ || pictureWidth_ == 0)
        return false;
    // Into memory of another size it would not fit: the window system
    // presents all of it anyway once it has that size.
    if (lending_ && (!lent_ || pictureWidth_ != lentWidth_ || pictureHeight_ != lentHeight_))
        return false;
    incomplete_ = false;
    return true;
}

void WindowPixels::lendLocked(void* pixels, int width, int height, int pitch) {
    lent_ = static_cast<std::uint8_t*>(pixels);
    lentWidth_ = width;
    lentHeight_ = height;
    lentPitch_ = pitch;
    lending_ = true;
    dirty_.clear();
    // What the own copy holds goes in, as far as it fits; a picture of
    // another size is presented whole when the window system has caught up.
    incomplete_ = width_ != width || height_ != height;
    if (!pixels_.empty())
        copyRows(pixels_.data(), width_ * 4, lent_, pitch,
                 SDL_Rect{0, 0, std::min(width, width_), std::min(height, height_)});
    pixels_ = base::PixelMemory();
    // With a size of 0 by 0, the first picture stored after lending ends counts as a size change
    // and fills a new own copy whole.
    width_ = height_ = 0;
    resized_ = false;
}

void WindowPixels::takeBackLocked(bool keepLending) {
    lent_ = nullptr;
    lentWidth_ = lentHeight_ = lentPitch_ = 0;
    dirty_.clear();
    incomplete_ = true;
    lending_ = keepLending;
}

std::vector<SDL_Rect> WindowPixels::takeDirtyLocked() {
    std::vector<SDL_Rect> rects = dirty_.rects();
    dirty_.clear();
    return rects;
}

PixelView WindowPixels::view(bool resized) const {
    return PixelView{data(), width_, height_, width_ * 4, resized};
}

bool WindowPixels::takeChanges(
    const std::function<void(const PixelView&, const std::vector<SDL_Rect>&)>& use) {
    std::lock_guard<std::mutex> g(lock_);
    if (lending_ || dirty_.empty())
        return false;
    // The callback runs with the mutex held, and that mutex is not recursive: a call from it to a
    // locking method of this object would deadlock.
    use(view(resized_), dirty_.rects());
    dirty_.clear();
    resized_ = false;
    return true;
}

bool WindowPixels::withAll(const std::function<void(const PixelView&)>& use) const {
    std::lock_guard<std::mutex> g(lock_);
    if (pixels_.empty())
        return false;
    // Passes resized as true so that everything counts as new, and leaves the pending changes for
    // takeChanges().
    use(view(true));
    return true;
}

} // namespace host::sdl
