/*
 * Stores presentation parameter values as raw bytes and reads them back. The id is not consulted,
 * so the caller must pick the accessor that fits.
 */
#include "pm/resources/pres_param.h"

#include <algorithm>

namespace pm::resources {

PresParam PresParam::makeColor(std::uint32_t id, std::uint32_t rgb) {
    PresParam p{id, {}};
    // Lowest byte first: 0x00FF8000 is stored as 00 80 FF 00.
    for (int i = 0; i < 4; ++i)
        p.value.push_back(static_cast<std::uint8_t>(rgb >> (8 * i)));
    return p;
}

PresParam PresParam::makeText(std::uint32_t id, std::string_view text) {
    PresParam p{id, {text.begin(), text.end()}};
    p.value.push_back(0);
    return p;
}

std::optional<std::uint32_t> PresParam::color() const {
    if (value.size() != 4)
        return std::nullopt;
    std::uint32_t rgb = 0;
    for (int i = 0; i < 4; ++i)
        rgb |= static_cast<std::uint32_t>(value[i]) << (8 * i);
    return rgb;
}

std::string PresParam::text() const {
    // Bytes after the first NUL are ignored; without one, the whole value is the text.
    auto end = std::find(value.begin(), value.end(), std::uint8_t{0});
    return std::string(value.begin(), end);
}

} // namespace pm::resources
