/*
 * Turns script text into tokens on demand, with one token of lookahead. next() and peek() both
 * rely on scan(), which skips blanks and comments, runs the directives in its way, and then reads
 * one token. The position, the line number and the line-start flag have to stay in step, so code
 * that steps over a newline must also count it. stripComments works apart from that state, on a
 * copy of a whole text.
 */
#include "lexer.h"

#include <cctype>

namespace qrc {
namespace {

bool isNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// C rules: 0x hex, a leading 0 octal, else decimal; U and L suffixes allowed.
std::optional<std::uint32_t> parseNumber(std::string_view s) {
    while (!s.empty() && (s.back() == 'u' || s.back() == 'U' || s.back() == 'l' || s.back() == 'L'))
        s.remove_suffix(1);
    unsigned base = 10;
    // 0x1F gives 1*16+15 = 31, 010 gives 8, and 08 fails because 8 is no octal digit. A bare 0x is
    // too short for this branch and fails as octal on the x, while a lone 0 is read as decimal.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    } else if (s.size() > 1 && s[0] == '0') {
        base = 8;
        s.remove_prefix(1);
    }
    if (s.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : s) {
        unsigned digit = std::isdigit(static_cast<unsigned char>(c))
                             ? static_cast<unsigned>(c - '0')
                         : std::isxdigit(static_cast<unsigned char>(c))
                             ? static_cast<unsigned>(std::tolower(c) - 'a' + 10)
                             : 99;
        if (digit >= base)
            return std::nullopt;
        value = value * base + digit;
        // Checked after each digit, so value is at most 0xFFFFFFFF before the next multiplication
        // and the 64-bit sum cannot overflow.
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace

Lexer::Lexer(std::string source, std::string file, int firstLine, DirectiveHandler onDirective)
    : src_(std::move(source)), file_(std::move(file)), line_(firstLine),
      onDirective_(std::move(onDirective)) {}

void Lexer::fail(int line, const std::string& message) const {
    throw CompileError({file_, line}, message);
}

Token Lexer::next() {
    if (peeked_) {
        Token t = std::move(*peeked_);
        peeked_.reset();
        return t;
    }
    return scan();
}

// Scanning ahead also runs the directives it passes, so a #define can take effect at the peek. The
// reference is good until next() takes the token; copy it if it is needed longer.
const Token& Lexer::peek() {
    if (!peeked_)
        peeked_ = scan();
    return *peeked_;
}

// Both forms come back as a String token. A quoted name goes through escape handling, so a
// backslash in it has to be doubled; a bare name is taken as written up to the next blank or
// newline.
Token Lexer::fileName() {
    if (peeked_)
        fail(peeked_->line, "expected a file name");
    skipBlanksAndComments();
    if (at() == '"')
        return string();
    Token t{TokenKind::String, {}, 0, line_};
    while (!atEnd() && !isBlank(at()) && at() != '\n')
        t.text += src_[pos_++];
    if (t.text.empty())
        fail(t.line, "expected a file name");
    lineStart_ = false;
    return t;
}

void Lexer::skipBlanksAndComments() {
    while (!atEnd()) {
        char c = at();
        if (c == '\n') {
            ++pos_;
            ++line_;
            lineStart_ = true;
        } else if (isBlank(c)) {
            ++pos_;
        } else if (c == '/' && at(1) == '/') {
            while (!atEnd() && at() != '\n')
                ++pos_;
        } else if (c == '/' && at(1) == '*') {
            int start = line_;
            pos_ += 2;
            while (!atEnd() && !(at() == '*' && at(1) == '/')) {
                // Newlines inside a comment are counted but do not set lineStart_, so a '#' behind
                // a comment that began after a token is not taken as a directive.
                if (at() == '\n')
                    ++line_;
                ++pos_;
            }
            if (atEnd())
                fail(start, "unterminated comment");
            pos_ += 2;
        } else if (c == '#' && lineStart_) {
            directive();
        } else {
            return;
        }
    }
}

// A directive runs to the end of the line; a backslash before the newline
// continues it.
void Lexer::directive() {
    // The line is saved because continuations advance line_. The closing newline is left for
    // skipBlanksAndComments, which counts it and sets lineStart_ again.
    int start = line_;
    ++pos_;
    std::string text;
    while (!atEnd() && at() != '\n') {
        if (at() == '\\' && at(1) == '\n') {
            pos_ += 2;
            ++line_;
            text += ' ';
            continue;
        }
        text += src_[pos_++];
    }
    if (onDirective_)
        onDirective_(text, start);
    else
        fail(start, "unexpected '#'");
}

Token Lexer::scan() {
    skipBlanksAndComments();
    // From here on, a '#' met where a token should start on this line is an unexpected character,
    // not a directive.
    lineStart_ = false;
    if (atEnd())
        return Token{TokenKind::End, {}, 0, line_};
    char c = at();
    if (c == '"')
        return string();
    if (std::isdigit(static_cast<unsigned char>(c)))
        return number();
    if (isNameStart(c)) {
        Token t{TokenKind::Name, {}, 0, line_};
        while (isNameChar(at()))
            t.text += src_[pos_++];
        return t;
    }
    static constexpr std::string_view kPunct = ",|()+-~{}";
    if (kPunct.find(c) != std::string_view::npos) {
        ++pos_;
        return Token{TokenKind::Punct, std::string(1, c), 0, line_};
    }
    fail(line_, std::string("unexpected character '") + c + "'");
}

Token Lexer::number() {
    Token t{TokenKind::Number, {}, 0, line_};
    // Letters are taken too, so 12ab is one bad number instead of 12 followed by a name. At the
    // end of the text at() gives a NUL, which stops the loop.
    while (isNameChar(at()))
        t.text += src_[pos_++];
    auto value = parseNumber(t.text);
    if (!value)
        fail(t.line, "bad number '" + t.text + "'");
    t.number = *value;
    return t;
}

Token Lexer::string() {
    Token t{TokenKind::String, {}, 0, line_};
    ++pos_;
    while (true) {
        if (atEnd() || at() == '\n')
            fail(t.line, "unterminated string");
        char c = src_[pos_++];
        if (c == '"')
            break;
        t.text += c == '\\' ? escape(t.line) : c;
    }
    return t;
}

char Lexer::escape(int startLine) {
    if (atEnd() || at() == '\n')
        fail(startLine, "unterminated string");
    char c = src_[pos_++];
    switch (c) {
    case 't':
        return '\t';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 'a':
        return '\a';
    case '\\':
    case '"':
    case '\'':
        return c;
    case 'x': {
        // Takes at most two hex digits, so "\x41B" is 'A' followed by 'B'.
        int value = 0, digits = 0;
        while (digits < 2 && std::isxdigit(static_cast<unsigned char>(at()))) {
            char d = static_cast<char>(std::tolower(src_[pos_++]));
            value =
                value * 16 + (std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : d - 'a' + 10);
            ++digits;
        }
        if (digits == 0)
            fail(line_, "bad escape '\\x' in string");
        return static_cast<char>(value);
    }
    default:
        if (c >= '0' && c <= '7') {
            // Takes up to three octal digits: \101 is (1*8+0)*8+1 = 65, and \0 puts a NUL into the
            // text.
            int value = c - '0';
            for (int digits = 1; digits < 3 && at() >= '0' && at() <= '7'; ++digits)
                value = value * 8 + (src_[pos_++] - '0');
            return static_cast<char>(value);
        }
        fail(line_, std::string("bad escape '\\") + c + "' in string");
    }
}

std::string stripComments(std::string_view text, const std::string& file) {
    std::string out(text);
    int line = 1;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\n') {
            ++line;
        } else if (out[i] == '"') {
            for (++i; i < out.size() && out[i] != '"' && out[i] != '\n'; ++i)
                if (out[i] == '\\' && i + 1 < out.size() && out[i + 1] != '\n')
                    ++i;
            // Steps back so that the outer loop meets the newline and counts it. An open quote
            // thus reaches no further than its own line.
            if (i < out.size() && out[i] == '\n')
                --i;
        } else if (out[i] == '/' && i + 1 < out.size() && out[i + 1] == '/') {
            for (; i < out.size() && out[i] != '\n'; ++i)
                out[i] = ' ';
            --i;
        } else if (out[i] == '/' && i + 1 < out.size() && out[i + 1] == '*') {
            int start = line;
            // Searching from i + 2 keeps the star of the opening mark from also serving as the
            // closing one.
            std::size_t end = out.find("*/", i + 2);
            if (end == std::string::npos)
                throw CompileError({file, start}, "unterminated comment");
            for (std::size_t j = i; j < end + 2; ++j) {
                if (out[j] == '\n')
                    ++line;
                else
                    out[j] = ' ';
            }
            i = end + 1;
        }
    }
    return out;
}

} // namespace qrc
