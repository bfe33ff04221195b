/*
 * Builds the file dialog's window and keeps its controls in step with the directory and mask on
 * show. create() has to succeed before start(), which writes to the control handles that create()
 * looked up. After that, navigate() is where dir_, mask_ and both lists change together. control()
 * turns list notifications into a call of navigate(), a new text in the name field, or a call of
 * choose(), which fills in the FILEDLG and dismisses the dialog.
 */
#include "dialogs/file_dialog/file_dialog.h"

#include "base/utf8.h"
#include "controls/control_text.h"
#include "controls/list_box.h"
#include "dialogs/file_dialog/directory_listing.h"
#include "dialogs/file_dialog/file_dialog_layout.h"
#include "dialogs/file_dialog/file_paths.h"
#include "dialogs/manager/dialog_placement.h"
#include "dialogs/manager/dialog_window.h"

#include <cstring>

namespace pm::dialogs {

namespace {

std::string okLabelOf(const FILEDLG& f) {
    return f.pszOKButton && *f.pszOKButton ? f.pszOKButton : "OK";
}

// The end of a path that fits in width, after an ellipsis.
std::string elideFront(const std::string& utf8, int width, const gfx::Font& font) {
    if (gfx::textWidth(utf8, font) <= width)
        return utf8;
    const std::string ellipsis = "\xE2\x80\xA6";
    std::size_t from = 0;
    // Drops whole UTF-8 characters from the front, so the cut never falls inside one. If nothing
    // fits, the ellipsis is returned alone, even when it is wider than width.
    while (from < utf8.size() && gfx::textWidth(ellipsis + utf8.substr(from), font) > width)
        from += base::utf8CharLength(static_cast<unsigned char>(utf8[from]));
    return ellipsis + utf8.substr(from);
}

} // namespace

std::string FileDialog::title() const {
    if (fild_->pszTitle && *fild_->pszTitle)
        return fild_->pszTitle;
    return (fild_->fl & FDS_SAVEAS_DIALOG) ? "Save As" : "Open";
}

HWND FileDialog::create(HWND parent, HWND owner) {
    // The layout and the controls get the same label, so the button's rectangle is worked out for
    // the text it shows.
    std::string okLabel = okLabelOf(*fild_);
    FileDialogLayout l = fileDialogLayout(gfx::Font::defaultUi(), okLabel);
    DialogWindowOptions options;
    options.owner = owner;
    options.dlgProc = fileDialogProc;
    options.title = title();
    options.style = WS_CLIPSIBLINGS | WS_SAVEBITS;
    options.frameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
    options.id = fild_->usDlgId;
    POINTL at = placeDialog(parent, owner, l.cx, l.cy);
    options.x = at.x;
    options.y = at.y;
    options.cx = l.cx;
    options.cy = l.cy;
    dlg_ = createDialogWindow(options);
    if (dlg_ == NULLHANDLE)
        return NULLHANDLE;
    if (!createFileDialogControls(dlg_, l, okLabel)) {
        WinDestroyWindow(dlg_);
        return dlg_ = NULLHANDLE;
    }
    name_ = WinWindowFromID(dlg_, kIdName);
    dirs_ = WinWindowFromID(dlg_, kIdDirs);
    files_ = WinWindowFromID(dlg_, kIdFiles);
    path_ = WinWindowFromID(dlg_, kIdPath);
    status_ = WinWindowFromID(dlg_, kIdStatus);
    return dlg_;
}

void FileDialog::start() {
    std::string cwd = currentDirectory();
    StartPoint s =
        startPointFor(std::string(fild_->szFullFile, strnlen(fild_->szFullFile, CCHMAXPATH)), cwd);
    if (!navigate(s.dir, s.mask) && dir_ != s.dir)
        navigate(cwd, s.mask); // the named directory is not there
    // Has to follow navigate(), which puts the mask into the name field.
    if (!s.name.empty())
        setName(s.name);
}

// False does not mean that nothing changed: while dir_ is still empty, an unreadable directory is
// shown anyway. Later failures change only the status line.
bool FileDialog::navigate(const std::string& dir, const std::string& mask) {
    DirectoryListing l = listDirectory(dir, mask);
    if (!l.ok) {
        showStatus("Cannot read " + dir + ": " + l.error);
        if (!dir_.empty())
            return false; // stay where the user was
        // Even the starting point is unreadable: show it, with the way up.
        if (dir != "/")
            l.dirs = {".."};
    } else {
        showStatus("");
    }
    dir_ = dir;
    // mask may refer to mask_ itself, as when control() passes it; the self-assignment is
    // harmless.
    mask_ = mask;
    listSetItems(dirs_, std::move(l.dirs));
    listSetItems(files_, std::move(l.files));
    showPath();
    setName(mask_);
    return l.ok;
}

void FileDialog::setName(const std::string& text) {
    WinSetWindowText(name_, text.c_str());
    selectName();
}

void FileDialog::selectName() {
    auto length = static_cast<USHORT>(WinQueryWindowTextLength(name_));
    WinSendMsg(name_, EM_SETSEL, MPFROM2SHORT(0, length), nullptr);
}

void FileDialog::showPath() {
    RECTL r;
    WinQueryWindowRect(path_, &r);
    // Elision steps by UTF-8 characters, so it works on the display form, not on the raw bytes of
    // dir_.
    std::string shown = elideFront(displayText(dir_), r.xRight - r.xLeft, gfx::Font::defaultUi());
    WinSetWindowText(path_, shown.c_str());
}

void FileDialog::showStatus(const std::string& text) {
    WinSetWindowText(status_, displayText(text).c_str());
}

void FileDialog::control(USHORT id, USHORT code) {
    if (id == kIdDirs && code == kListEnter) {
        std::string entry = listItem(dirs_, listSelection(dirs_));
        // With dir_ "/usr", the entry "lib" leads to "/usr/lib" and ".." leads to "/".
        if (!entry.empty())
            navigate(entry == ".." ? parentOf(dir_) : resolvePath(dir_, entry), mask_);
    } else if (id == kIdFiles && code == kListSelect) {
        setName(listItem(files_, listSelection(files_)));
    } else if (id == kIdFiles && code == kListEnter) {
        std::string file = listItem(files_, listSelection(files_));
        // Set before choose(), so that a refused file stays in the name field, selected for
        // retyping.
        setName(file);
        choose(resolvePath(dir_, file));
    }
}

} // namespace pm::dialogs
