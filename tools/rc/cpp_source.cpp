#include "cpp_source.h"

#include <cstdio>

namespace qrc {

std::string cppSource(std::span<const std::uint8_t> blob, std::string_view origin) {
    std::string out;
    out += "// Resources compiled from ";
    out += origin;
    out += " by qrc. Generated; do not edit.\n\n";
    out += "extern \"C\" const unsigned char qv_resource_blob[" + std::to_string(blob.size()) +
           "] = {\n";
    char hex[8];
    for (std::size_t i = 0; i < blob.size(); ++i) {
        if (i % 16 == 0)
            out += "   ";
        std::snprintf(hex, sizeof hex, " 0x%02X,", blob[i]);
        out += hex;
        if (i % 16 == 15 || i + 1 == blob.size())
            out += '\n';
    }
    out += "};\n";
    out +=
        "extern \"C\" const unsigned long qv_resource_blob_size = " + std::to_string(blob.size()) +
        ";\n";
    return out;
}

} // namespace qrc
