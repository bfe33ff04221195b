// The file dialog's window and controls: the name field on top, the current
// directory under it, the directory and file lists side by side, a status
// line, and OK and Cancel along the bottom. Window coordinates, y up.
#pragma once

#include "gfx/gfx.h"
#include "pmwin.h"

#include <string>

namespace pm::dialogs {

// Control ids; OK and Cancel are DID_OK and DID_CANCEL.
inline constexpr ULONG kIdNameLabel = 0x101;
inline constexpr ULONG kIdName = 0x102;
inline constexpr ULONG kIdDirLabel = 0x103;
inline constexpr ULONG kIdPath = 0x104;
inline constexpr ULONG kIdDirsLabel = 0x105;
inline constexpr ULONG kIdDirs = 0x106;
inline constexpr ULONG kIdFilesLabel = 0x107;
inline constexpr ULONG kIdFiles = 0x108;
inline constexpr ULONG kIdStatus = 0x109;

struct FileDialogLayout {
    int cx = 0, cy = 0;
    gfx::Rect nameLabel, name, dirLabel, path, dirsLabel, dirs, filesLabel, files, status, ok,
        cancel;
};

FileDialogLayout fileDialogLayout(const gfx::Font& font, const std::string& okLabel);

// Creates the controls in tab order; false if one could not be made.
bool createFileDialogControls(HWND dlg, const FileDialogLayout& l, const std::string& okLabel);

} // namespace pm::dialogs
