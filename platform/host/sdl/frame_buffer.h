// Shows a window's pixels through SDL's frame buffer for the window (memory
// shared with the X server), sending only the areas that changed: no
// renderer, and no texture holding one more copy of the window. Where the
// frame buffer has the window system's pixel format, presenters write into
// it directly and the driver keeps no copy of its own.
#pragma once

#include "host/sdl/window_pixels.h"

#include <SDL.h>

namespace host::sdl {

class FrameBuffer {
public:
    // Shows what changed in pixels (all of it, and white beyond it, when
    // whole or when SDL made the frame buffer anew) in the window. False when
    // SDL gives no frame buffer for the window.
    bool draw(SDL_Window* window, WindowPixels& pixels, bool whole);
    // Takes back memory lent to pixels, before SDL frees it with the window.
    void release(WindowPixels& pixels);

private:
    // The frame buffer last drawn into, to know a new one.
    void* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

} // namespace host::sdl
