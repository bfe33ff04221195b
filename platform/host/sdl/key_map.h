// Keys as SDL reports them, turned into the driver interface's key events.
#pragma once

#include "host/driver.h"

#include <SDL.h>

namespace host::sdl {

KeyEvent keyEventFrom(const SDL_KeyboardEvent& e);

// True while a modifier is held that makes a letter a command rather than
// text (Ctrl, or the left Alt key; the right one types as AltGr does).
bool commandModifierHeld(Uint16 mod);

} // namespace host::sdl
