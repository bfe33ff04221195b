// Reading the parts of script statements: punctuation, values of the
// right size, strings, and BEGIN ... END blocks (also written { ... }).
#pragma once

#include "lexer.h"
#include "symbol_table.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qrc {

class Cursor {
public:
    Cursor(Lexer& lexer, const SymbolTable& symbols) : lexer_(lexer), symbols_(symbols) {}

    Token next() { return lexer_.next(); }
    const Token& peek() { return lexer_.peek(); }
    Lexer& lexer() { return lexer_; }
    Location at(const Token& t) const { return {lexer_.file(), t.line}; }
    [[noreturn]] void fail(const Token& t, const std::string& message) const {
        lexer_.fail(t.line, message);
    }

    bool acceptComma();
    void expectComma(std::string_view after);

    std::uint32_t expression() { return parseExpression(); }
    // A 16-bit id or key; -1 stands for 0xFFFF.
    std::uint16_t id(std::string_view what);
    // A signed 16-bit coordinate or size.
    std::int16_t coordinate(std::string_view what);
    // A number or a name on its own, without peeking past it.
    std::uint16_t singleId(std::string_view what);
    std::string text(std::string_view what);

    // BEGIN or '{' opening the block of `owner`; returns its line.
    int begin(std::string_view owner);
    // True (and consumed) at END or '}'. The end of the file instead is a
    // fault reported at the block's BEGIN.
    bool end(std::string_view owner, int beginLine);

    static bool isBegin(const Token& t) { return t.isName("BEGIN") || t.isPunct('{'); }
    static bool isEnd(const Token& t) { return t.isName("END") || t.isPunct('}'); }

private:
    std::uint32_t parseExpression();

    Lexer& lexer_;
    const SymbolTable& symbols_;
};

} // namespace qrc
