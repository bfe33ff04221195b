// The top level of a resource script:
//
//   POINTER id file          the icon (RT_POINTER); ICON is the same statement
//   BITMAP id file           a bitmap file (RT_BITMAP), stored as it is
//   MENU id [codepage]       BEGIN ... END, see menu_statement.h
//   ACCELTABLE id [codepage] BEGIN ... END, see accel_statement.h
//   DLGTEMPLATE id [codepage] BEGIN ... END, see dialog_statement.h
//   CODEPAGE n               code page of the resources that follow (850 at first)
//
// Resource statements may carry the classic load options (LOADONCALL,
// PRELOAD, MOVEABLE, FIXED, DISCARDABLE) after the id; they mean nothing
// here. Strings are stored as the script's bytes, which are in the resource's
// code page. File names are relative to the script's folder.
#pragma once

#include "cursor.h"
#include "resource_set.h"

#include "pm/resources/format.h"

#include <filesystem>

namespace qrc {

class ScriptParser {
public:
    ScriptParser(Cursor& in, ResourceSet& out, std::filesystem::path baseDir)
        : in_(in), out_(out), baseDir_(std::move(baseDir)) {}

    void parse();

private:
    void statement(const Token& keyword);
    void fileResource(const Token& keyword, std::uint16_t type);
    // The id, code page and load options of a block resource.
    std::uint16_t header(std::uint16_t& codepage);

    Cursor& in_;
    ResourceSet& out_;
    std::filesystem::path baseDir_;
    std::uint16_t codepage_ = pm::resources::kDefaultCodepage;
};

} // namespace qrc
