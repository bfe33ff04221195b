// Where a host window's pixels go between the window system and the screen.
// Presenting threads store into it; the driver thread takes what changed and
// shows it, and can show it all again whenever the desktop asks, without
// going back to the window system. The pixels are the driver's own copy, or,
// once a frame buffer lends its memory (see FrameBuffer), the frame buffer
// itself: one whole-window copy fewer.
#pragma once

#include "base/pixel_memory.h"
#include "gfx/gfx.h"
#include "host/driver_module.h"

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
    // Copies the areas of picture (pixels, top-left rectangles whose yBottom
    // is the upper edge). A picture of another size than before replaces the
    // whole copy. Into a lent frame buffer of another size nothing is copied:
    // the window system is asked for the whole picture again once the sizes
    // agree (wantsWholePicture).
    void store(const QvPixels& picture, const std::vector<gfx::Rect>& areas);

    bool hasChanges() const;
    bool hasContent() const;
    // Whether anything was ever stored, complete or not.
    bool hasPicture() const;

    // Calls use with the pixels and the changed rectangles, under the lock, and
    // forgets the changes; false (without calling) when nothing changed.
    bool
    takeChanges(const std::function<void(const PixelView&, const std::vector<SDL_Rect>&)>& use);

    // Calls use with all the pixels under the lock; false when there are none.
    bool withAll(const std::function<void(const PixelView&)>& use) const;

    // True, once, when the frame buffer lacks part of the window system's
    // latest picture and has its size: the window system should present
    // all of it again (it keeps the picture; nothing is painted anew).
    bool wantsWholePicture();

private:
    friend class FrameBuffer;

    PixelView view(bool resized) const;
    std::uint32_t* data() const { return reinterpret_cast<std::uint32_t*>(pixels_.data()); }
    // Under the lock, by the frame buffer: presenters store into the memory
    // from now on (with the own copy's pixels when they fit, the own copy
    // then freed), until it is taken back.
    void lendLocked(void* pixels, int width, int height, int pitch);
    // Under the lock: the lent memory is about to go. With keepLending the
    // frame buffer lends new memory next; without, stores go to an own copy
    // again.
    void takeBackLocked(bool keepLending);
    std::vector<SDL_Rect> takeDirtyLocked();

    mutable std::mutex lock_;
    base::PixelMemory pixels_;
    int width_ = 0;
    int height_ = 0;
    bool resized_ = false;
    DirtyRegion dirty_;
    // The frame buffer's memory while it is lent (see lendLocked).
    std::uint8_t* lent_ = nullptr;
    int lentWidth_ = 0;
    int lentHeight_ = 0;
    int lentPitch_ = 0;
    bool lending_ = false;
    // The size of the window system's latest picture, and whether the lent
    // memory lacks part of it.
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    bool incomplete_ = false;
};

} // namespace host::sdl
