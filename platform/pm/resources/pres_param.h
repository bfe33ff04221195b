// One presentation parameter of a dialog item: an id (PP_*) and its value
// bytes, as the window system's PARAM record holds them. Colours are a
// little-endian 0x00RRGGBB word; font names ("14.Times New Roman Bold") are
// NUL-terminated text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm::resources {

struct PresParam {
    std::uint32_t id = 0;
    std::vector<std::uint8_t> value;

    bool operator==(const PresParam&) const = default;

    static PresParam makeColor(std::uint32_t id, std::uint32_t rgb);
    static PresParam makeText(std::uint32_t id, std::string_view text);

    // The colour, when the value is exactly one word.
    std::optional<std::uint32_t> color() const;
    // The text up to its NUL, e.g. a PP_FONTNAMESIZE value.
    std::string text() const;
};

} // namespace pm::resources
