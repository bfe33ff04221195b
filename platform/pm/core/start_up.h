// The window system's start, in the order it runs; start_up.cpp says what
// each step overlaps or saves, and the figure that keeps it.
#pragma once

#include "gfx/gfx.h"
#include "host/driver.h"

#include <memory>
#include <mutex>

namespace pm {

// Steps 1 to 3: the display and the fonts. The driver, or nullptr when no
// display can be reached.
std::unique_ptr<host::Driver> connectDisplayAndFonts();

// Step 4, when a top-level window is first shown: returns at once; painting
// waits on lock until the pixels are made.
void makePixelsAhead(std::shared_ptr<gfx::Surface> surface, std::shared_ptr<std::mutex> lock);

} // namespace pm
