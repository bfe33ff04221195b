// The block of an ACCELTABLE statement, one entry per line:
//
//   key, command [, option]...
//
// key is a virtual key or character code, or a character in quotes ("^x"
// for Ctrl+x). Options: VIRTUALKEY, SCANCODE, CHAR, SHIFT, CONTROL, ALT,
// LONEKEY, SYSCOMMAND, HELP. Without VIRTUALKEY or SCANCODE the key is a
// character (AF_CHAR).
#pragma once

#include "cursor.h"

#include "pm/resources/accel_table.h"

#include <vector>

namespace qrc {

// Reads BEGIN, the entries and END.
std::vector<pm::resources::AccelEntry> parseAccelBlock(Cursor& in);

} // namespace qrc
