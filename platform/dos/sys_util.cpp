// The host services of sysutil.h, over the platform's own chores.
#include "sysutil.h"

#include "base/file_replace.h"
#include "base/utf8.h"
#include "base/xdg_folders.h"

// strPath is written only on success: an unknown ulFolder or an empty path from base::xdgFile
// returns FALSE and leaves the caller's string as it was. A null pszName goes on as an empty name.
BOOL SysXdgFilePath(ULONG ulFolder, PCSZ pszName, std::string& strPath) {
    base::XdgFolder folder;
    switch (ulFolder) {
    case XDG_CONFIG:
        folder = base::XdgFolder::Config;
        break;
    case XDG_CACHE:
        folder = base::XdgFolder::Cache;
        break;
    case XDG_STATE:
        folder = base::XdgFolder::State;
        break;
    default:
        return FALSE;
    }
    std::string path = base::xdgFile(folder, pszName ? pszName : "");
    if (path.empty())
        return FALSE;
    strPath = std::move(path);
    return TRUE;
}

// Takes the path of the file, not of its folder. Call it before SysReplaceFile when that folder
// may not exist yet.
BOOL SysMakeFolders(const std::string& strFile) {
    return base::makeFoldersAbove(strFile) ? TRUE : FALSE;
}

BOOL SysReplaceFile(const std::string& strPath, std::string_view strAll, mode_t mode) {
    return base::replaceFile(strPath, strAll, mode) ? TRUE : FALSE;
}

BOOL SysIsUtf8(std::string_view str) {
    return base::isUtf8(str) ? TRUE : FALSE;
}

size_t SysCutAtChar(std::string_view str, size_t cbMax) {
    return base::cutAtChar(str, cbMax);
}
