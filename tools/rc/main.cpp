// qrc: compiles a resource script into a resource file and/or a C++ source.
//
//   qrc SCRIPT.rc [-o OUT.res] [--cpp OUT.cpp] [-I DIR]...
//
// Exit status 0 on success, 1 for a fault in the script or its files
// (reported as "file:line: message"), 2 for a bad command line.

#include "compiler.h"
#include "cpp_source.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

int usage(std::string_view why) {
    std::cerr << "qrc: " << why << "\n"
              << "usage: qrc SCRIPT.rc [-o OUT.res] [--cpp OUT.cpp] [-I DIR]...\n";
    return 2;
}

// Writes through a temporary file so that a failed build leaves no half output.
bool writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::cerr << "qrc: cannot write " << path.string() << "\n";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::cerr << "qrc: cannot write " << path.string() << ": " << ec.message() << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<std::filesystem::path> script, resOut, cppOut;
    qrc::CompileOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "-o" && hasValue)
            resOut = argv[++i];
        else if (arg == "--cpp" && hasValue)
            cppOut = argv[++i];
        else if (arg == "-I" && hasValue)
            options.includeDirs.emplace_back(argv[++i]);
        else if (arg.starts_with("-I") && arg.size() > 2)
            options.includeDirs.emplace_back(arg.substr(2));
        else if (!arg.starts_with('-') && !script)
            script = arg;
        else
            return usage("unexpected argument '" + std::string(arg) + "'");
    }
    if (!script)
        return usage("no script given");
    if (!resOut && !cppOut)
        return usage("nothing to write: give -o or --cpp");

    try {
        qrc::ResourceSet resources = qrc::compileFile(*script, options);
        std::vector<std::uint8_t> blob = resources.binary();
        std::string_view bytes(reinterpret_cast<const char*>(blob.data()), blob.size());
        if (resOut && !writeFile(*resOut, bytes))
            return 1;
        if (cppOut && !writeFile(*cppOut, qrc::cppSource(blob, script->filename().string())))
            return 1;
    } catch (const qrc::CompileError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
