// The block of a MENU statement:
//
//   MENUITEM "text", id [, style [, attribute]]     style defaults to MIS_TEXT
//   MENUITEM SEPARATOR                              MIS_SEPARATOR, MIA_DISABLED, id 0xFFFF
//   SUBMENU "text", id [, style [, attribute]]      MIS_SUBMENU is added to the style
//   BEGIN ... END                                   the submenu's items
#pragma once

#include "cursor.h"

#include "pm/resources/menu_template.h"

#include <vector>

namespace qrc {

// Reads BEGIN, the items and END.
std::vector<pm::resources::MenuItem> parseMenuBlock(Cursor& in, std::string_view owner);

} // namespace qrc
