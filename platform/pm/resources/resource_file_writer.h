// Builds a resource file (format.h) from resources given in any order.
#pragma once

#include <cstdint>
#include <vector>

namespace pm::resources {

struct ResourceData {
    std::uint16_t type = 0;
    std::uint16_t id = 0;
    std::vector<std::uint8_t> data;
};

// The caller keeps (type, id) unique; the compiler reports duplicates with
// their script line before it gets here.
std::vector<std::uint8_t> writeResourceFile(std::vector<ResourceData> resources);

} // namespace pm::resources
