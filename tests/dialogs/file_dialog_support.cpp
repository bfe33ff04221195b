/*
 * Builds a throwaway directory tree on disk, fills in the record that opens the dialog on it, and
 * reads the open dialog's lists and texts back. A TempTree owns its directory from constructor to
 * destructor, and names passed to it are relative to that root. The reading functions find
 * controls by id, so they need the handle of a dialog that is still open.
 */
#include "file_dialog_support.h"

#include "controls/list_box.h"
#include "dialog_test_support.h"
#include "dialogs/file_dialog/file_dialog_layout.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace dlgtest {

namespace {

std::vector<std::string> itemsOf(HWND list) {
    std::vector<std::string> out;
    for (int i = 0; i < pm::dialogs::listItemCount(list); ++i)
        out.push_back(pm::dialogs::listItem(list, i));
    return out;
}

} // namespace

TempTree::TempTree() {
    char pattern[] = "/tmp/qv-filedlg-XXXXXX";
    // mkdtemp creates the directory for its owner alone; the wider mode lets a test thread that
    // has switched to another user still pass through it.
    root_ = ::mkdtemp(pattern);
    ::chmod(root_.c_str(), 0755);
}

TempTree::~TempTree() {
    std::string cmd = "rm -rf '" + root_ + "'";
    if (std::system(cmd.c_str()) != 0)
        ADD_FAILURE() << "could not remove " << root_;
}

// Creates no parent directories, so dir() must come first for a file in a subfolder.
void TempTree::file(const std::string& relative) {
    std::ofstream(path(relative)) << "puts hello\n";
}

void TempTree::dir(const std::string& relative) {
    ::mkdir(path(relative).c_str(), 0755);
}

void fillSampleTree(TempTree& tree) {
    tree.dir("my scripts");
    tree.file("my scripts/hello world.tcl");
    tree.file("my scripts/readme.txt");
    tree.dir("sub");
    tree.dir(".config");
    tree.file("b.tcl");
    tree.file("A.tcl");
    tree.file("notes.txt");
    tree.file("\xC3\xBCnic\xC3\xB8"
              "de.tcl"); // ünicøde.tcl
    tree.file(".hidden.tcl");
}

FILEDLG openDialogFor(const std::string& fullFile, const char* okButton) {
    FILEDLG f;
    std::memset(&f, 0, sizeof f);
    f.cbSize = sizeof f;
    f.fl = FDS_OPEN_DIALOG;
    f.pszTitle = const_cast<PSZ>("Source file");
    f.pszOKButton = const_cast<PSZ>(okButton);
    // Copies at most CCHMAXPATH - 1 characters into the zeroed record, so the last byte remains a
    // terminator.
    std::strncpy(f.szFullFile, fullFile.c_str(), CCHMAXPATH - 1);
    return f;
}

std::vector<std::string> listedDirs(HWND dlg) {
    return itemsOf(WinWindowFromID(dlg, pm::dialogs::kIdDirs));
}

std::vector<std::string> listedFiles(HWND dlg) {
    return itemsOf(WinWindowFromID(dlg, pm::dialogs::kIdFiles));
}

std::string shownStatus(HWND dlg) {
    return windowTextOf(WinWindowFromID(dlg, pm::dialogs::kIdStatus));
}

std::string shownPath(HWND dlg) {
    return windowTextOf(WinWindowFromID(dlg, pm::dialogs::kIdPath));
}

} // namespace dlgtest
