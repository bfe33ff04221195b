/*
 * Chooses the driver from PM_DRIVER: exactly "headless" gives the headless one, any other value
 * the SDL one.
 */
#include "host/driver.h"

#include <cstdlib>
#include <cstring>

namespace host {

std::unique_ptr<Driver> createDriver() {
    const char* name = std::getenv("PM_DRIVER");
    if (name && std::strcmp(name, "headless") == 0)
        return createHeadlessDriver();
    return createSdlDriver();
}

} // namespace host
