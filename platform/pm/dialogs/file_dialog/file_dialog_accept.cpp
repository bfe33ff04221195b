// What OK does with the name field: a directory is opened, a mask filters,
// and a file (relative to the directory shown, or absolute) is the answer.
#include "dialogs/file_dialog/file_dialog.h"

#include "controls/control_text.h"
#include "dialogs/file_dialog/file_paths.h"

#include <cstring>

namespace pm::dialogs {

void FileDialog::command(USHORT id) {
    if (id == DID_OK) {
        accept();
        return;
    }
    if (id == DID_CANCEL) {
        fild_->lReturn = DID_CANCEL;
        WinDismissDlg(dlg_, DID_CANCEL);
    }
}

void FileDialog::accept() {
    std::string typed = windowText(name_);
    if (typed.empty())
        return;
    std::string path = resolvePath(dir_, typed);
    if (isDirectory(path)) {
        if (!navigate(path, mask_))
            selectName();
        return;
    }
    // A file that is there is taken even if its name looks like a mask.
    if (hasWildcard(typed) && !exists(path)) {
        if (!navigate(parentOf(path), lastComponent(path)))
            selectName();
        return;
    }
    choose(path);
}

void FileDialog::choose(const std::string& path) {
    constexpr std::size_t kMax = CCHMAXPATH - 1;
    if (path.size() > kMax) {
        // Never cut: a shortened name would be another file.
        fild_->lSRC = FDS_ERR_PATH_TOO_LONG;
        std::string text = "The full name of this file is " + std::to_string(path.size()) +
                           " bytes long; at most " + std::to_string(kMax) +
                           " are possible here. Please choose a file with a shorter path.";
        WinMessageBox(HWND_DESKTOP, dlg_, text.c_str(), title().c_str(), 0,
                      MB_OK | MB_ICONEXCLAMATION);
        selectName();
        return;
    }
    bool saveAs = (fild_->fl & FDS_SAVEAS_DIALOG) != 0;
    if (!saveAs && !exists(path)) {
        showStatus("There is no file " + lastComponent(path) + " here.");
        selectName();
        return;
    }
    if (saveAs && !isDirectory(parentOf(path))) {
        showStatus("There is no directory " + parentOf(path) + ".");
        selectName();
        return;
    }
    std::memcpy(fild_->szFullFile, path.c_str(), path.size() + 1);
    fild_->lReturn = DID_OK;
    fild_->lSRC = FDS_SUCCESSFUL;
    WinDismissDlg(dlg_, DID_OK);
}

} // namespace pm::dialogs
