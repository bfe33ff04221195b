// The resources a script defines, each with the place that defined it.
#pragma once

#include "compile_error.h"

#include "pm/resources/resource_file_writer.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace qrc {

class ResourceSet {
public:
    // Throws when the script already defined a resource of this type and id.
    void add(std::uint16_t type, std::uint16_t id, std::vector<std::uint8_t> data,
             const Location& where);

    const std::vector<pm::resources::ResourceData>& resources() const { return resources_; }
    // The resource file (pm/resources/format.h).
    std::vector<std::uint8_t> binary() const;

    // Files the script read besides itself (headers, icons), for build dependencies.
    void addInput(const std::filesystem::path& path) { inputs_.push_back(path); }
    const std::vector<std::filesystem::path>& inputs() const { return inputs_; }

private:
    std::vector<pm::resources::ResourceData> resources_;
    std::vector<Location> places_;
    std::vector<std::filesystem::path> inputs_;
};

// The statement keyword of a resource type, for messages.
std::string typeName(std::uint16_t type);

} // namespace qrc
