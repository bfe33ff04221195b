#include "gfx/font_name.h"

#include "base/trim.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace gfx {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Explicit rather than left to fontconfig's aliases, which differ between
// installations; each target is metric-compatible with its face or is the
// look the face stands for.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kSubstitutes = {{
    {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},
    {"tms rmn", "Liberation Serif"},
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"helv", "Liberation Sans"},
    {"swiss", "Liberation Sans"},
    {"courier", "Liberation Mono"},
    {"courier new", "Liberation Mono"},
    {"system vio", "DejaVu Sans Mono"},
    {"system monospaced", "DejaVu Sans Mono"},
    {"monospace", "DejaVu Sans Mono"},
    {"warpsans", "DejaVu Sans"},
    {"system proportional", "DejaVu Sans"},
    {"workplace sans", "DejaVu Sans"},
    {"", "DejaVu Sans"},
}};

// Removes a trailing style word and reports which, or returns false.
bool takeStyleWord(std::string_view& face, bool& bold, bool& italic) {
    std::size_t space = face.find_last_of(' ');
    if (space == std::string_view::npos)
        return false;
    std::string word = lower(face.substr(space + 1));
    if (word == "bold")
        bold = true;
    else if (word == "italic" || word == "oblique")
        italic = true;
    else if (word != "regular" && word != "normal")
        return false;
    face = base::trim(face.substr(0, space));
    return true;
}

} // namespace

std::string familyForFace(std::string_view face) {
    std::string key = lower(base::trim(face));
    for (const auto& [name, family] : kSubstitutes)
        if (key == name)
            return std::string(family);
    return std::string(base::trim(face));
}

FontRequest parseFontName(std::string_view name) {
    FontRequest request;
    request.points = kDefaultFontPoints;
    std::string_view rest = base::trim(name);
    std::size_t digits = 0;
    while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits])))
        ++digits;
    if (digits > 0 && digits < rest.size() && rest[digits] == '.') {
        int points = 0;
        for (std::size_t i = 0; i < digits && points < 1000; ++i)
            points = points * 10 + (rest[i] - '0');
        if (points > 0)
            request.points = std::min(points, 999);
        rest = base::trim(rest.substr(digits + 1));
    }
    // A lone style word ("Bold") is a face name, not a style of nothing.
    while (takeStyleWord(rest, request.bold, request.italic)) {
    }
    request.face = std::string(rest);
    request.family = familyForFace(rest);
    return request;
}

} // namespace gfx
