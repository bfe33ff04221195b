// Splits a resource script into tokens. Skips C and C++ comments, and hands
// each preprocessor line ("#..." at the start of a line) to a handler as it
// passes it, so that #define and #include take effect in script order.
#pragma once

#include "compile_error.h"
#include "token.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qrc {

class Lexer {
public:
    // Gets the directive's text after the '#', and the line it starts on.
    using DirectiveHandler = std::function<void(std::string_view text, int line)>;

    Lexer(std::string source, std::string file, int firstLine = 1,
          DirectiveHandler onDirective = {});

    Token next();
    const Token& peek();

    // A file name: a quoted string or a run of non-blank characters. Must not
    // follow a peek(), which would already have split the name into tokens.
    Token fileName();

    const std::string& file() const { return file_; }
    int line() const { return line_; }
    [[noreturn]] void fail(int line, const std::string& message) const;

private:
    Token scan();
    void skipBlanksAndComments();
    void directive();
    Token number();
    Token string();
    char escape(int startLine);

    bool atEnd() const { return pos_ >= src_.size(); }
    char at(std::size_t offset = 0) const {
        return pos_ + offset < src_.size() ? src_[pos_ + offset] : '\0';
    }

    std::string src_;
    std::string file_;
    std::size_t pos_ = 0;
    int line_ = 1;
    bool lineStart_ = true; // nothing but blanks since the last newline
    DirectiveHandler onDirective_;
    std::optional<Token> peeked_;
};

// Replaces comments with blanks, keeping newlines, so a header can be read
// line by line. Strings are left alone.
std::string stripComments(std::string_view text, const std::string& file);

} // namespace qrc
