// Shows a window's pixels by writing them into SDL's frame buffer for the
// window (memory shared with the X server) and sending only the areas that
// changed: no renderer, and no texture holding one more copy of the window.
#pragma once

#include "host/sdl/window_pixels.h"

#include <SDL.h>

namespace host::sdl {

// Whether windows are shown this way: where SDL's video driver has a frame
// buffer of its own, unless a renderer was asked for by name.
bool frameBufferAvailable();

class FrameBuffer {
public:
    // Copies what changed in pixels (all of it, and white beyond it, when
    // whole or when SDL made the frame buffer anew) into the window's frame
    // buffer and shows it. False when SDL gives no frame buffer for the window.
    bool draw(SDL_Window* window, WindowPixels& pixels, bool whole);

private:
    // The frame buffer last drawn into, to know a new one.
    void* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

} // namespace host::sdl
