// The preprocessor lines a script may hold: #define NAME value, #undef NAME
// and #include of headers. A header is read for its #define, #undef and
// #include lines only; everything else in it (declarations, include guards,
// string or function-like macros) is passed over, so the program's C++ code
// can share the header. In the script itself any other directive is an error.
#pragma once

#include "compile_error.h"
#include "symbol_table.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace qrc {

class Preprocessor {
public:
    Preprocessor(SymbolTable& symbols, std::vector<std::filesystem::path> includeDirs);

    // A directive's text (after the '#') from the script or a header in `dir`.
    void directive(std::string_view text, const Location& where, const std::filesystem::path& dir,
                   bool inHeader);

    // Every file read so far, for build dependencies.
    const std::vector<std::filesystem::path>& headers() const { return headers_; }

private:
    void define(std::string_view rest, const Location& where, bool inHeader);
    void include(std::string_view rest, const Location& where, const std::filesystem::path& dir);
    void readHeader(const std::filesystem::path& path);

    SymbolTable& symbols_;
    std::vector<std::filesystem::path> includeDirs_;
    std::vector<std::filesystem::path> headers_;
    int depth_ = 0;
};

// Reads a whole file as bytes; nullopt when it cannot be opened.
std::optional<std::string> readFile(const std::filesystem::path& path);

} // namespace qrc
