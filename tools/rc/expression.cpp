/*
 * Evaluates constant expressions by recursive descent while reading them: parseExpression folds
 * terms from left to right, and term reads one operand, calling back into parseExpression for
 * parentheses. Results wrap at 32 bits.
 */
#include "expression.h"

namespace qrc {
namespace {

std::uint32_t term(Lexer& lexer, const SymbolTable& symbols) {
    Token t = lexer.next();
    switch (t.kind) {
    case TokenKind::Number:
        return t.number;
    case TokenKind::Name:
        return symbols.value(t.text, {lexer.file(), t.line});
    case TokenKind::Punct:
        // A sign binds to the next term alone: -1+2 is 1, and ~1|1 is 0xFFFFFFFE|1, which is
        // 0xFFFFFFFF.
        if (t.isPunct('-'))
            return 0u - term(lexer, symbols);
        if (t.isPunct('~'))
            return ~term(lexer, symbols);
        if (t.isPunct('(')) {
            std::uint32_t v = parseExpression(lexer, symbols);
            Token close = lexer.next();
            if (!close.isPunct(')'))
                lexer.fail(close.line, "expected ')', found " + close.describe());
            return v;
        }
        break;
    default:
        break;
    }
    lexer.fail(t.line, "expected a number or a name, found " + t.describe());
}

} // namespace

bool startsExpression(const Token& t) {
    return t.kind == TokenKind::Number || t.kind == TokenKind::Name || t.isPunct('-') ||
           t.isPunct('~') || t.isPunct('(');
}

// The binary operators have equal rank, unlike in C: 1|1+1 is (1|1)+1 = 2, not 3. Peeking leaves
// the token that ends the expression for the caller. A line break does not end it, so a '-' on the
// next line continues it.
std::uint32_t parseExpression(Lexer& lexer, const SymbolTable& symbols) {
    std::uint32_t value = term(lexer, symbols);
    while (true) {
        const Token& op = lexer.peek();
        if (op.isPunct('|')) {
            lexer.next();
            value |= term(lexer, symbols);
        } else if (op.isPunct('+')) {
            lexer.next();
            value += term(lexer, symbols);
        } else if (op.isPunct('-')) {
            lexer.next();
            value -= term(lexer, symbols);
        } else {
            return value;
        }
    }
}

} // namespace qrc
