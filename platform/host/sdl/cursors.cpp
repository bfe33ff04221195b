#include "host/sdl/cursors.h"

namespace host::sdl {

namespace {

SDL_SystemCursor systemShape(Cursor c) {
    switch (c) {
    case Cursor::IBeam:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case Cursor::Wait:
        return SDL_SYSTEM_CURSOR_WAIT;
    case Cursor::SizeAll:
        return SDL_SYSTEM_CURSOR_SIZEALL;
    case Cursor::Arrow:
        break;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

} // namespace

Cursors::~Cursors() {
    for (SDL_Cursor* c : shapes_)
        if (c)
            SDL_FreeCursor(c);
}

void Cursors::show(Cursor c) {
    // Made when first shown: reading the desktop's cursor theme takes a few
    // milliseconds a shape, and the first window should not wait for them.
    SDL_Cursor*& shape = shapes_[static_cast<std::size_t>(c)];
    if (!shape)
        shape = SDL_CreateSystemCursor(systemShape(c));
    if (!shape || shape == current_)
        return;
    SDL_SetCursor(shape);
    current_ = shape;
}

} // namespace host::sdl
