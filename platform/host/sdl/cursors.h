// The desktop's own pointer shapes, each made once and kept for the driver's
// life.
#pragma once

#include "host/driver.h"

#include <SDL.h>

#include <array>

namespace host::sdl {

class Cursors {
public:
    Cursors() = default;
    ~Cursors();
    Cursors(const Cursors&) = delete;
    Cursors& operator=(const Cursors&) = delete;

    // Shows the shape for every window of the process (SDL has one pointer).
    void show(Cursor c);

private:
    std::array<SDL_Cursor*, 4> shapes_{};
    SDL_Cursor* current_ = nullptr;
};

} // namespace host::sdl
