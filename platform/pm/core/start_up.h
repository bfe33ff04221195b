// The window system's start, in the order it runs; start_up.cpp says what
// each step overlaps or saves, and the figure that keeps it.
#pragma once

#include "host/driver.h"

#include <memory>

namespace pm {

// The display and the fonts: the driver, or nullptr when no display can be
// reached.
std::unique_ptr<host::Driver> connectDisplayAndFonts();

} // namespace pm
