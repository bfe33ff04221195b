/*
 * Wires up the stages of one compile: the parser pulls tokens through the cursor from the lexer,
 * which calls back into the preprocessor whenever it passes a directive. The preprocessor and the
 * cursor share one symbol table, so the order of lines in the script matters.
 */
#include "compiler.h"

#include "cursor.h"
#include "lexer.h"
#include "preprocessor.h"
#include "script_parser.h"

namespace qrc {

ResourceSet compileText(std::string text, const std::string& name,
                        const std::filesystem::path& baseDir, const CompileOptions& options) {
    SymbolTable symbols;
    Preprocessor preprocessor(symbols, options.includeDirs);
    Lexer lexer(std::move(text), name, 1, [&](std::string_view directive, int line) {
        preprocessor.directive(directive, {name, line}, baseDir, false);
    });
    Cursor cursor(lexer, symbols);
    ResourceSet resources;
    ScriptParser(cursor, resources, baseDir).parse();
    // The headers are collected after parse(), because directives run while the parser is pulling
    // tokens.
    for (const auto& header : preprocessor.headers())
        resources.addInput(header);
    return resources;
}

ResourceSet compileFile(const std::filesystem::path& script, const CompileOptions& options) {
    auto text = readFile(script);
    if (!text)
        throw CompileError({script.string(), 0}, "cannot open the script");
    return compileText(std::move(*text), script.string(), script.parent_path(), options);
}

} // namespace qrc
