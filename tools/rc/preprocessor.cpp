/*
 * Carries out directives one at a time and records their results in the shared SymbolTable.
 * directive picks the handler; include finds a file and passes it to readHeader, which feeds that
 * file's directive lines back to directive, so nested headers recurse through these methods. The
 * inHeader flag travels along and decides whether unsupported text is an error or is passed over.
 * A value is computed when its #define is read, so the names in it must already be known.
 */
#include "preprocessor.h"

#include "expression.h"
#include "lexer.h"

#include "base/trim.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace qrc {
namespace {

constexpr int kMaxIncludeDepth = 16;

// Names that the compiler knows already; classic scripts include them first.
constexpr std::string_view kSystemHeaders[] = {"os2.h", "pmwin.h"};

// Cuts the leading word off s and leaves the rest untrimmed; define needs that to tell NAME(x), a
// macro with parameters, from NAME (x), a value in parentheses.
std::string_view word(std::string_view& s) {
    s = base::trim(s);
    std::size_t n = 0;
    while (n < s.size() && (std::isalnum(static_cast<unsigned char>(s[n])) || s[n] == '_'))
        ++n;
    auto w = s.substr(0, n);
    s.remove_prefix(n);
    return w;
}

} // namespace

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    // An empty file gives an empty string, not nullopt.
    bytes << in.rdbuf();
    return bytes.str();
}

Preprocessor::Preprocessor(SymbolTable& symbols, std::vector<std::filesystem::path> includeDirs)
    : symbols_(symbols), includeDirs_(std::move(includeDirs)) {}

void Preprocessor::directive(std::string_view text, const Location& where,
                             const std::filesystem::path& dir, bool inHeader) {
    std::string_view rest = text;
    std::string_view name = word(rest);
    if (name.empty() && base::trim(rest).empty())
        return; // a lone '#'
    if (name == "define")
        define(rest, where, inHeader);
    else if (name == "undef")
        symbols_.undefine(std::string(word(rest)));
    else if (name == "include")
        include(rest, where, dir);
    else if (!inHeader)
        throw CompileError(where, "unsupported directive '#" + std::string(name) + "'");
}

void Preprocessor::define(std::string_view rest, const Location& where, bool inHeader) {
    std::string name(word(rest));
    if (name.empty())
        throw CompileError(where, "expected a name after #define");
    if (rest.starts_with('(')) {
        if (inHeader)
            return;
        throw CompileError(where, "function-like macro '" + name + "' is not supported");
    }
    try {
        Lexer lexer(std::string(rest), where.file, where.line);
        if (lexer.peek().kind == TokenKind::End) {
            symbols_.defineUnusable(name, "defined without a value", where);
            return;
        }
        std::uint32_t value = parseExpression(lexer, symbols_);
        // The expression may end before the text does: in "5 6" the 6 is left over and must be
        // rejected, not dropped.
        Token extra = lexer.next();
        if (extra.kind != TokenKind::End)
            lexer.fail(extra.line, "unexpected " + extra.describe() + " in the value of " + name);
        symbols_.define(name, value, where);
    } catch (const CompileError& e) {
        if (!inHeader)
            throw;
        // C++ macros that are no number are legal in a header, so the message is stored and thrown
        // only if a script uses the name.
        symbols_.defineUnusable(name, e.message(), where);
    }
}

void Preprocessor::include(std::string_view rest, const Location& where,
                           const std::filesystem::path& dir) {
    rest = base::trim(rest);
    char close = rest.starts_with('"') ? '"' : rest.starts_with('<') ? '>' : '\0';
    std::size_t end = close ? rest.find(close, 1) : std::string_view::npos;
    if (end == std::string_view::npos)
        throw CompileError(where, "expected \"file\" or <file> after #include");
    // For <os2.h> the closing mark is at 6, so five characters from 1 give os2.h.
    std::string fileName(rest.substr(1, end - 1));

    // The first regular file wins: the including file's own folder for quoted names only, then the
    // include folders in the order given.
    std::vector<std::filesystem::path> candidates;
    if (close == '"')
        candidates.push_back(dir / fileName);
    for (const auto& d : includeDirs_)
        candidates.push_back(d / fileName);
    for (const auto& c : candidates) {
        if (std::filesystem::is_regular_file(c)) {
            // Include guards are not evaluated in headers, so this limit is what ends a cycle of
            // headers that include each other.
            if (depth_ >= kMaxIncludeDepth)
                throw CompileError(where, "#include nested too deeply");
            ++depth_;
            readHeader(c);
            --depth_;
            return;
        }
    }
    // Checked after the search, so a real file of this name in a searched folder is read instead.
    for (auto known : kSystemHeaders)
        if (fileName == known)
            return;
    throw CompileError(where, "cannot open include file '" + fileName + "'");
}

void Preprocessor::readHeader(const std::filesystem::path& path) {
    auto bytes = readFile(path);
    std::string file = path.string();
    if (!bytes)
        throw CompileError({file, 1}, "cannot read include file");
    headers_.push_back(path);

    std::istringstream lines(stripComments(*bytes, file));
    std::string line, logical;
    int number = 0, start = 0;
    while (std::getline(lines, line)) {
        ++number;
        // The file was read as binary, so a CRLF line still ends in '\r'; it has to go before the
        // test for a trailing backslash.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A directive continued over several lines is reported at its first one. The space added
        // at each join keeps logical non-empty, even when a line holds only a backslash.
        if (logical.empty())
            start = number;
        if (!line.empty() && line.back() == '\\') {
            line.pop_back();
            logical += line + ' ';
            continue;
        }
        logical += line;
        std::string_view text = base::trim(logical);
        if (text.starts_with('#'))
            directive(text.substr(1), {file, start}, path.parent_path(), true);
        logical.clear();
    }
}

} // namespace qrc
