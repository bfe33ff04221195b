// Services of the Linux host that the program's own additions use beyond the
// window system and the control program: the desktop's folders for a
// program's files, files replaced whole, and UTF-8 text. Each is the
// platform's one rule for its chore.
#pragma once

#include "os2def.h"

#include <string>
#include <string_view>
#include <sys/types.h>

// The desktop's base folders (the XDG rules: $XDG_CONFIG_HOME, else
// ~/.config; $XDG_CACHE_HOME, else ~/.cache; $XDG_STATE_HOME, else
// ~/.local/state; only absolute paths count).
#define XDG_CONFIG 1
#define XDG_CACHE 2
#define XDG_STATE 3

// strPath receives pszName (such as "quorvex/settings") in the base folder;
// FALSE when the folder is not known.
BOOL SysXdgFilePath(ULONG ulFolder, PCSZ pszName, std::string& strPath);

// Makes the missing folders above a file, private to the user (mode 0700).
// FALSE, with errno set, when one cannot be made.
BOOL SysMakeFolders(const std::string& strFile);

// Replaces a file whole with the mode given: written aside, flushed and
// renamed over it, so that no reader sees half of it. FALSE, with errno set,
// when it fails; the old file is then as it was.
BOOL SysReplaceFile(const std::string& strPath, std::string_view strAll, mode_t mode);

// Well-formed UTF-8, without overlong forms or surrogates.
BOOL SysIsUtf8(std::string_view str);

// The length of the longest beginning of str, at most cbMax bytes, that ends
// on a whole character.
size_t SysCutAtChar(std::string_view str, size_t cbMax);
