// The tokens of a resource script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qrc {

enum class TokenKind { End, Name, Number, String, Punct };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;         // the name, the punctuation, a string's bytes, a number's spelling
    std::uint32_t number = 0; // the value of a Number
    int line = 0;

    bool is(TokenKind k, std::string_view t) const { return kind == k && text == t; }
    bool isName(std::string_view t) const { return is(TokenKind::Name, t); }
    bool isPunct(char c) const {
        return kind == TokenKind::Punct && text.size() == 1 && text[0] == c;
    }

    // How the token reads in a message.
    std::string describe() const {
        switch (kind) {
        case TokenKind::End:
            return "end of file";
        case TokenKind::String:
            return "string \"" + text + "\"";
        default:
            return "'" + text + "'";
        }
    }
};

} // namespace qrc
