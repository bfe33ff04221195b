// A window's pixels made on a thread of their own when it is first shown.
// Memory this large is slow to touch for the first time (each page faults,
// and on some virtual machines each first touch costs as much again), and
// the window's own thread has its first paint to do meanwhile.
#pragma once

#include "gfx/gfx.h"

#include <memory>
#include <mutex>

namespace pm {

// Returns at once; painting waits on lock until the pixels are made. Nothing
// happens for small surfaces or when no thread can be had: the first paint
// makes the pixels then, as always.
void makePixelsAhead(std::shared_ptr<gfx::Surface> surface, std::shared_ptr<std::mutex> lock);

} // namespace pm
