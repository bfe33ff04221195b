// A fault in a resource script, reported as "file:line: message".
#pragma once

#include <stdexcept>
#include <string>

namespace qrc {

struct Location {
    std::string file;
    int line = 0;
};

class CompileError : public std::runtime_error {
public:
    CompileError(const Location& where, const std::string& message)
        : std::runtime_error(where.file + ":" + std::to_string(where.line) + ": " + message),
          where_(where), message_(message) {}

    const Location& where() const { return where_; }
    const std::string& message() const { return message_; }

private:
    Location where_;
    std::string message_;
};

} // namespace qrc
