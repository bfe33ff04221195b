/*
 * Gathers changed areas into a short list; add merges overlapping rectangles into their bounding
 * box, so the result may cover more than was added.
 */
#include "host/sdl/dirty_region.h"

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
                // erase has invalidated the iterator, and the grown rectangle may now meet ones
                // already passed, so the scan starts over.
                break;
            }
        }
    }
    rects_.push_back(merged);
    // Past kMaxRects the whole list collapses into one box around everything, which bounds its
    // length.
    if (rects_.size() > kMaxRects) {
        SDL_Rect box = rects_.front();
        for (const SDL_Rect& each : rects_)
            SDL_UnionRect(&box, &each, &box);
        rects_.assign(1, box);
    }
}

} // namespace host::sdl
