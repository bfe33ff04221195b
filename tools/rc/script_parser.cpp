/*
 * Reads a script statement by statement and adds each finished resource to the ResourceSet. parse
 * takes a keyword and statement dispatches on it. File resources are loaded whole, while block
 * resources go through header, then a block parser, and are encoded before being added. The cursor
 * is shared with the block parsers, so each must consume its own END for the next keyword to be
 * read correctly.
 */
#include "script_parser.h"

#include "accel_statement.h"
#include "dialog_statement.h"
#include "menu_statement.h"
#include "preprocessor.h"

#include "pmwin.h"

namespace qrc {
namespace {

constexpr std::string_view kLoadOptions[] = {"LOADONCALL", "PRELOAD", "MOVEABLE", "FIXED",
                                             "DISCARDABLE"};

bool isLoadOption(const Token& t) {
    for (auto o : kLoadOptions)
        if (t.isName(o))
            return true;
    return false;
}

} // namespace

void ScriptParser::parse() {
    while (true) {
        Token t = in_.next();
        if (t.kind == TokenKind::End)
            return;
        statement(t);
    }
}

void ScriptParser::statement(const Token& keyword) {
    if (Cursor::isEnd(keyword))
        in_.fail(keyword, "END without BEGIN");
    if (Cursor::isBegin(keyword))
        in_.fail(keyword, "BEGIN without a resource statement");
    if (keyword.kind != TokenKind::Name)
        in_.fail(keyword, "expected a resource statement, found " + keyword.describe());

    // Taken before the block is read, so a duplicate is reported at the statement's keyword, not
    // at its END.
    Location where = in_.at(keyword);
    // A local copy that header may overwrite: with CODEPAGE 850 in force, MENU 5 437 uses 437 for
    // that menu alone and the next resource is back to 850.
    std::uint16_t codepage = codepage_;
    if (keyword.isName("POINTER") || keyword.isName("ICON")) {
        fileResource(keyword, RT_POINTER);
    } else if (keyword.isName("BITMAP")) {
        fileResource(keyword, RT_BITMAP);
    } else if (keyword.isName("MENU")) {
        pm::resources::MenuTemplate menu;
        // header must run before the code page is stored, since it may change it, and before the
        // block, since its tokens come first.
        std::uint16_t id = header(codepage);
        menu.codepage = codepage;
        menu.items = parseMenuBlock(in_, "MENU");
        out_.add(RT_MENU, id, menu.encode(), where);
    } else if (keyword.isName("ACCELTABLE")) {
        pm::resources::AccelTable table;
        std::uint16_t id = header(codepage);
        table.codepage = codepage;
        table.entries = parseAccelBlock(in_);
        out_.add(RT_ACCELTABLE, id, table.encode(), where);
    } else if (keyword.isName("DLGTEMPLATE")) {
        std::uint16_t id = header(codepage);
        pm::resources::DialogTemplate dialog = parseDialogBlock(in_);
        dialog.codepage = codepage;
        out_.add(RT_DIALOG, id, dialog.encode(), where);
    } else if (keyword.isName("CODEPAGE")) {
        // Changes the member, so it holds for later statements; resources already added were
        // encoded with the earlier value.
        codepage_ = in_.id("code page");
    } else {
        in_.fail(keyword, "unknown keyword " + keyword.describe());
    }
}

void ScriptParser::fileResource(const Token& keyword, std::uint16_t type) {
    std::uint16_t id = in_.singleId("a resource id");
    Token name = in_.lexer().fileName();
    // An absolute file name replaces baseDir_ under the path operator's rules.
    std::filesystem::path path = baseDir_ / name.text;
    auto bytes = readFile(path);
    // The lines below dereference bytes, so they depend on fail not returning.
    if (!bytes)
        in_.fail(name, "cannot open " + keyword.text + " file '" + name.text + "'");
    out_.addInput(path);
    out_.add(type, id, {bytes->begin(), bytes->end()}, in_.at(keyword));
}

std::uint16_t ScriptParser::header(std::uint16_t& codepage) {
    std::uint16_t id = in_.id("resource id");
    // The code page is recognised only as a literal number directly after the id; load options
    // follow it, in any order and number.
    if (in_.peek().kind == TokenKind::Number)
        codepage = in_.id("code page");
    while (isLoadOption(in_.peek()))
        in_.next();
    return id;
}

} // namespace qrc
