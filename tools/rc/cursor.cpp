/*
 * Turns tokens from the lexer into range-checked values and block boundaries for the statement
 * parsers. acceptComma and end peek first and leave a token that does not match, while the other
 * readers consume what they find and throw CompileError if it is wrong. Evaluating an expression
 * leaves one token peeked, which rules out a Lexer::fileName() straight after it.
 */
#include "cursor.h"

#include "expression.h"

#include <cstdint>

namespace qrc {

std::uint32_t Cursor::parseExpression() {
    return qrc::parseExpression(lexer_, symbols_);
}

bool Cursor::acceptComma() {
    if (!peek().isPunct(','))
        return false;
    next();
    return true;
}

void Cursor::expectComma(std::string_view after) {
    Token t = next();
    if (!t.isPunct(','))
        fail(t, "expected ',' after " + std::string(after) + ", found " + t.describe());
}

std::uint16_t Cursor::id(std::string_view what) {
    int line = peek().line;
    std::uint32_t v = parseExpression();
    // Passes 0 to 0xFFFF and the wrapped negatives -32768 to -1: -1 arrives as 0xFFFFFFFF and is
    // cut to 0xFFFF, while 0x10000 fails.
    if (v > 0xFFFF && v < 0xFFFF8000u)
        lexer_.fail(line, std::string(what) + " out of range: " + std::to_string(v));
    return static_cast<std::uint16_t>(v);
}

std::int16_t Cursor::coordinate(std::string_view what) {
    int line = peek().line;
    // The signed view turns 0xFFFFFFFB back into -5. 40000 is refused here, though id() takes it,
    // because it exceeds 32767.
    auto v = static_cast<std::int32_t>(parseExpression());
    if (v < INT16_MIN || v > INT16_MAX)
        lexer_.fail(line, std::string(what) + " out of range: " + std::to_string(v));
    return static_cast<std::int16_t>(v);
}

// Takes exactly one token, so a file name may follow; a sign or a parenthesis is refused.
std::uint16_t Cursor::singleId(std::string_view what) {
    Token t = next();
    std::uint32_t v = 0;
    if (t.kind == TokenKind::Number)
        v = t.number;
    else if (t.kind == TokenKind::Name)
        v = symbols_.value(t.text, at(t));
    else
        fail(t, "expected " + std::string(what) + ", found " + t.describe());
    if (v > 0xFFFF)
        fail(t, std::string(what) + " out of range: " + std::to_string(v));
    return static_cast<std::uint16_t>(v);
}

std::string Cursor::text(std::string_view what) {
    Token t = next();
    if (t.kind != TokenKind::String)
        fail(t, "expected " + std::string(what) + " in quotes, found " + t.describe());
    if (t.text.size() > 0xFFFF)
        fail(t, "string too long");
    return t.text;
}

int Cursor::begin(std::string_view owner) {
    Token t = next();
    if (!isBegin(t))
        fail(t, "expected BEGIN of " + std::string(owner) + ", found " + t.describe());
    return t.line;
}

bool Cursor::end(std::string_view owner, int beginLine) {
    const Token& t = peek();
    if (t.kind == TokenKind::End)
        lexer_.fail(beginLine, "missing END of " + std::string(owner));
    if (!isEnd(t))
        return false;
    next();
    return true;
}

} // namespace qrc
