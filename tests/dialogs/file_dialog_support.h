// A folder of files for the file dialog tests, and a FILEDLG as the program
// fills it.
#pragma once

#include "pmwin.h"

#include <string>
#include <vector>

namespace dlgtest {

class TempTree {
public:
    TempTree();
    ~TempTree();
    const std::string& root() const { return root_; }
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }
    void file(const std::string& relative);
    void dir(const std::string& relative);

private:
    std::string root_;
};

// The files the tests share: plain names, blanks, UTF-8, hidden names.
void fillSampleTree(TempTree& tree);

FILEDLG openDialogFor(const std::string& fullFile, const char* okButton = "~Source");

// The texts of the file dialog's two lists.
std::vector<std::string> listedDirs(HWND dlg);
std::vector<std::string> listedFiles(HWND dlg);
std::string shownStatus(HWND dlg);
std::string shownPath(HWND dlg);

} // namespace dlgtest
