// Compiling a resource script into resources (script_parser.h has the
// language). Faults throw CompileError naming the file and line.
#pragma once

#include "resource_set.h"

#include <filesystem>
#include <string>
#include <vector>

namespace qrc {

struct CompileOptions {
    std::vector<std::filesystem::path> includeDirs; // searched after the including file's folder
};

ResourceSet compileFile(const std::filesystem::path& script, const CompileOptions& options = {});

// `name` stands for the script in messages; #include and file names resolve
// from `baseDir`.
ResourceSet compileText(std::string text, const std::string& name,
                        const std::filesystem::path& baseDir, const CompileOptions& options = {});

} // namespace qrc
