// The Pango context text is laid out with. Pango objects are not
// thread-safe, so every thread gets a font map and a context of its own;
// all of them use 96 dpi and the same rendering options, so text measures
// alike on every thread.
#pragma once

#include <pango/pango.h>

namespace gfx {

// The calling thread's context. Layouts made from it belong to this thread.
PangoContext* threadTextContext();

} // namespace gfx
