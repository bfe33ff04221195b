// The standard open (or save-as) file dialog: one object per WinFileDlg,
// with the FILEDLG it answers in and the directory it shows.
#pragma once

#include "pmwin.h"

#include <string>

namespace pm::dialogs {

class FileDialog {
public:
    explicit FileDialog(PFILEDLG fild) : fild_(fild) {}

    // Creates the dialog window (hidden); NULLHANDLE on failure.
    HWND create(HWND parent, HWND owner);
    HWND nameField() const { return name_; }

    // From the dialog procedure.
    void start();
    void command(USHORT id);
    void control(USHORT id, USHORT code);

private:
    // Shows dir listed through mask; false (and a message) when it cannot be read.
    bool navigate(const std::string& dir, const std::string& mask);
    void accept();
    void choose(const std::string& path);
    void setName(const std::string& text);
    void selectName(); // so that typing replaces what is there
    void showPath();
    void showStatus(const std::string& text);
    std::string title() const;

    PFILEDLG fild_;
    HWND dlg_ = NULLHANDLE;
    HWND name_ = NULLHANDLE, dirs_ = NULLHANDLE, files_ = NULLHANDLE;
    HWND path_ = NULLHANDLE, status_ = NULLHANDLE;
    std::string dir_;
    std::string mask_ = "*";
};

// The dialog window's procedure (file_dialog_proc.cpp); WM_INITDLG brings
// the FileDialog, which the window keeps in QWL_USER.
MRESULT EXPENTRY fileDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

} // namespace pm::dialogs
