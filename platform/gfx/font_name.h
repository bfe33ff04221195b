// Window-system font names ("14.Times New Roman Bold") and the installed
// faces they map to.
#pragma once

#include <string>
#include <string_view>

namespace gfx {

struct FontRequest {
    int points = 0;
    std::string face;   // as written in the name, without style words
    std::string family; // the installed family to use
    bool bold = false;
    bool italic = false;
    bool operator==(const FontRequest&) const = default;
};

// Size used when a name gives none: that of the default UI font.
constexpr int kDefaultFontPoints = 9;

FontRequest parseFontName(std::string_view name);

// The installed family for a face name; faces without a known substitute
// are passed on as they are for fontconfig to match.
std::string familyForFace(std::string_view face);

} // namespace gfx
