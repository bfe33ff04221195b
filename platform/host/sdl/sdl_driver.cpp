#include "host/driver.h"

namespace host {

// Real windows are not wired up yet: without them there is no display.
std::unique_ptr<Driver> createSdlDriver() {
    return nullptr;
}

} // namespace host
