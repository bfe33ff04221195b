// Constant expressions in scripts and #define values: numbers and names
// joined by '|', '+' and '-', with unary '-' and '~' and parentheses.
// Arithmetic is on 32-bit unsigned words, so -1 is 0xFFFFFFFF.
#pragma once

#include "lexer.h"
#include "symbol_table.h"

#include <cstdint>

namespace qrc {

std::uint32_t parseExpression(Lexer& lexer, const SymbolTable& symbols);

// True when the token can start an expression.
bool startsExpression(const Token& token);

} // namespace qrc
