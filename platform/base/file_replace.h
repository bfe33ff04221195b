// A file replaced whole: written aside, flushed to the disk and renamed over
// the old one, so that a reader (another instance starting, a crash in the
// middle) sees the old file or the new one, never half of one.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace base {

// Makes the folders above file that are missing, each private to the user
// (mode 0700). False, with errno set, when one cannot be made.
bool makeFoldersAbove(const std::string& file);

// Replaces path with bytes, mode given (0600 needs no change of the
// temporary file's own). The temporary file is path + ".XXXXXX", removed
// again on failure; false with errno saying why, the old file untouched.
bool replaceFile(const std::string& path, std::string_view bytes, mode_t mode);

} // namespace base
