// The file dialog: names typed into it, masks, paths that are too long, and
// its look.
#include "dialog_test_support.h"
#include "file_dialog_support.h"

#include <cstring>

using namespace dlgtest;

namespace {

// Builds a new tree for each test, so files that one test adds do not show up in another's lists.
class FileDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        fillSampleTree(tree);
        owner = makeOwner(100, 100, 700, 560);
    }
    TempTree tree;
    HWND owner = NULLHANDLE;
};

TEST_F(FileDialogTest, ATypedNameIsTheAnswer) {
    // Each typed text must come back as a full path under the tree. The flags default to an open
    // dialog; the save-as case overrides them because its file does not exist yet.
    struct Case {
        const char* what;
        std::string typed;
        std::string chosen; // relative to the tree
        ULONG flags = FDS_OPEN_DIALOG;
    } cases[] = {
        {"a relative path with blanks", "my scripts/hello world.tcl", "my scripts/hello world.tcl"},
        {"a UTF-8 name",
         "\xC3\xBCnic\xC3\xB8"
         "de.tcl",
         "\xC3\xBCnic\xC3\xB8"
         "de.tcl"},
        {"an absolute path", tree.path("notes.txt"), "notes.txt"},
        {"dots are resolved", "sub/../b.tcl", "b.tcl"},
        {"a name that looks like a mask but is there", "sub/a [b] {c} $d; \"q\".tcl",
         "sub/a [b] {c} $d; \"q\".tcl"},
        {"a new name in a save-as dialog", "new file.tcl", "new file.tcl", FDS_SAVEAS_DIALOG},
    };
    // Created here rather than in the shared tree, as the name matters to this test alone. The
    // brackets and the semicolon could be read as a pattern or a list of masks, so an existing
    // file has to win over that reading.
    tree.file("sub/a [b] {c} $d; \"q\".tcl");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FILEDLG fild = openDialogFor(tree.path("*.tcl"));
        fild.fl = c.flags;
        // Puts the focus back on the owner before typing, since the dialog of the round before has
        // come and gone.
        WinSetFocus(HWND_DESKTOP, owner);
        // Typed ahead: the name field has the focus when the dialog opens.
        type(c.typed);
        // Needs no Script: the whole input is queued before the call, and the dialog's own loop
        // takes it from there.
        press(host::Key::Enter);
        EXPECT_NE(WinFileDlg(HWND_DESKTOP, owner, &fild), NULLHANDLE);
        EXPECT_EQ(fild.lReturn, DID_OK);
        EXPECT_EQ(fild.lSRC, FDS_SUCCESSFUL);
        EXPECT_STREQ(fild.szFullFile, tree.path(c.chosen).c_str());
        // The owner must accept input again once the modal dialog has closed.
        EXPECT_TRUE(WinIsWindowEnabled(owner));
        t::pump();
    }
}

TEST_F(FileDialogTest, TheMaskFiltersTheFilesAndATypedMaskReplacesIt) {
    FILEDLG fild = openDialogFor(tree.path("*.tcl"));
    // The masks are applied in turn to one dialog, so the entry that changes the folder stands
    // last; the masks before it are relative to the tree's root.
    struct Step {
        const char* typed; // nullptr for the mask the dialog starts with
        std::vector<std::string> files;
    } steps[] = {
        {nullptr,
         {"A.tcl", "b.tcl",
          "\xC3\xBCnic\xC3\xB8"
          "de.tcl"}},
        {"*.txt", {"notes.txt"}},
        {"*.tcl;*.txt",
         {"A.tcl", "b.tcl", "notes.txt",
          "\xC3\xBCnic\xC3\xB8"
          "de.tcl"}},
        {".*", {".hidden.tcl"}},
        {"my scripts/*", {"hello world.tcl", "readme.txt"}},
    };
    std::vector<std::vector<std::string>> seen;
    std::vector<std::vector<std::string>> dirs;
    Script script;
    // Typing and looking are separate steps, so the lists are read after Enter has been handled.
    // The lambdas refer to s, which names an element of steps and so outlives both the loop and
    // the dialog.
    for (const Step& s : steps)
        script
            .then([&] {
                if (s.typed) {
                    type(s.typed);
                    press(host::Key::Enter);
                }
            })
            .then([&] {
                seen.push_back(listedFiles(activeWindow()));
                dirs.push_back(listedDirs(activeWindow()));
            });
    script.then([] { press(host::Key::Escape); });
    script.start();
    EXPECT_NE(WinFileDlg(HWND_DESKTOP, owner, &fild), NULLHANDLE);
    // Stops the test if a step did not run, since the lines below index seen and dirs by position.
    ASSERT_EQ(seen.size(), std::size(steps));
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], steps[i].files) << (steps[i].typed ? steps[i].typed : "start");
    EXPECT_EQ(dirs[0], (std::vector<std::string>{"..", "my scripts", "sub"}));
    // Entry 3 is the mask ".*": it brings the hidden folder into view, while the ordinary folders
    // stay listed whatever the mask.
    EXPECT_EQ(dirs[3], (std::vector<std::string>{"..", ".config", "my scripts", "sub"}));
    EXPECT_EQ(fild.lReturn, DID_CANCEL);
    EXPECT_STREQ(fild.szFullFile, tree.path("*.tcl").c_str()); // untouched by Cancel
}

TEST_F(FileDialogTest, AnOverlongPathIsRefusedNotCut) {
    // The name alone has 270 + 4 = 274 characters, beyond the limit of 259 however short the
    // tree's own path is.
    std::string longName = tree.path(std::string(270, 'x') + ".tcl");
    FILEDLG fild = openDialogFor(tree.path("*.tcl"));
    HWND dlg = NULLHANDLE;
    std::string boxText;
    LONG srcMeanwhile = -1;
    Script script;
    script.then([&] {
        dlg = activeWindow();
        type(longName);
        press(host::Key::Enter);
    });
    script.then([&] {
        HWND box = activeWindow();
        EXPECT_NE(box, dlg);
        // The first static control is the icon and its next sibling holds the message. Without
        // such a pair boxText stays empty and the check after the dialog fails.
        if (HWND text = childOfClass(box, WC_STATIC); text && WinQueryWindow(text, QW_NEXT))
            boxText = windowTextOf(WinQueryWindow(text, QW_NEXT)); // after the icon
        // Read while the call is still running, because the error code has to be in the caller's
        // record before the dialog ends.
        srcMeanwhile = fild.lSRC;
        press(host::Key::Enter);
    });
    // Enter has closed the message box by now, so the file dialog must be the active window again.
    script.then([&] {
        EXPECT_EQ(activeWindow(), dlg); // still choosing
        press(host::Key::Escape);
    });
    script.start();
    EXPECT_NE(WinFileDlg(HWND_DESKTOP, owner, &fild), NULLHANDLE);
    EXPECT_NE(boxText.find("at most 259"), std::string::npos) << boxText;
    EXPECT_EQ(srcMeanwhile, FDS_ERR_PATH_TOO_LONG);
    EXPECT_EQ(fild.lReturn, DID_CANCEL);
    EXPECT_STREQ(fild.szFullFile, tree.path("*.tcl").c_str());
}

// Enter on a missing name must leave the dialog open: the next step reads its status line and is
// the one that cancels it.
TEST_F(FileDialogTest, AMissingFileIsNotChosenInAnOpenDialog) {
    FILEDLG fild = openDialogFor(tree.path("*.tcl"));
    std::string status;
    Script script;
    script.then([] {
        type("missing.tcl");
        press(host::Key::Enter);
    });
    script.then([&] {
        status = shownStatus(activeWindow());
        press(host::Key::Escape);
    });
    script.start();
    WinFileDlg(HWND_DESKTOP, owner, &fild);
    EXPECT_NE(status.find("missing.tcl"), std::string::npos) << status;
    EXPECT_EQ(fild.lReturn, DID_CANCEL);
}

// No script is started, so both calls have to fail at once; a dialog that did open would wait in
// its loop for input.
TEST_F(FileDialogTest, ABadRecordIsRefused) {
    FILEDLG fild = openDialogFor("*.tcl");
    FILEDLG shortRecord = fild;
    // Four bytes short of the full record, which the size check must notice.
    shortRecord.cbSize = sizeof(FILEDLG) - 4;
    EXPECT_EQ(WinFileDlg(HWND_DESKTOP, owner, nullptr), NULLHANDLE);
    EXPECT_EQ(WinFileDlg(HWND_DESKTOP, owner, &shortRecord), NULLHANDLE);
}

TEST_F(FileDialogTest, Snapshot) {
    FILEDLG fild = openDialogFor(tree.path("*.tcl"));
    std::string title, ok;
    Script script;
    script.then([&] {
        HWND dlg = activeWindow();
        title = windowTextOf(dlg);
        ok = windowTextOf(WinWindowFromID(dlg, DID_OK));
        // Paints what is still outstanding, so that the picture shows the finished dialog.
        WinUpdateWindow(dlg);
        EXPECT_TRUE(t::snapshot(dlg, "file_dialog.png"));
        press(host::Key::Escape);
    });
    script.start();
    WinFileDlg(HWND_DESKTOP, owner, &fild);
    EXPECT_EQ(title, "Source file");
    // The tilde marks the mnemonic and stays part of the window text.
    EXPECT_EQ(ok, "~Source");
}

} // namespace
