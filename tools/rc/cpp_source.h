// A C++ source that links a resource file into a program, defining the
// symbols that pm/resources/resource_blob.cpp declares weak.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qrc {

std::string cppSource(std::span<const std::uint8_t> blob, std::string_view origin);

} // namespace qrc
