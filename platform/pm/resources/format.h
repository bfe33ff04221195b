// The binary resource file that the resource compiler writes and the program
// links in. All numbers are little-endian.
//
//   header      char magic[4] = "QRES", u16 version, u16 entry count
//   directory   per entry: u16 type, u16 id, u32 offset from the file start,
//               u32 size; sorted by type, then id; a (type, id) pair is unique
//   data        each resource's bytes, starting on a 4-byte boundary
//
// The layout of each resource type's data is described next to its model:
// menu_template.h, accel_table.h, dialog_template.h; RT_POINTER data is the
// icon file itself (icon_image.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace pm::resources {

inline constexpr char kMagic[4] = {'Q', 'R', 'E', 'S'};
inline constexpr std::uint16_t kFormatVersion = 1;
inline constexpr std::size_t kHeaderSize = 8;
inline constexpr std::size_t kEntrySize = 12;
inline constexpr std::size_t kDataAlignment = 4;

// Resource strings are stored in this code page unless the script says otherwise.
inline constexpr std::uint16_t kDefaultCodepage = 850;

} // namespace pm::resources
