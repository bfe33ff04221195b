// The parts of a window's pixels that changed since they were last shown.
// A handful of separate rectangles are kept; beyond that they merge into one
// bounding box, which costs less than tracking every small area.
#pragma once

#include <SDL.h>

#include <vector>

namespace host::sdl {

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

} // namespace host::sdl
