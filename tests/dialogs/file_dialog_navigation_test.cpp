// Moving through directories in the file dialog: by keyboard and mouse, into
// folders with blanks in their names, and past folders that cannot be read.
#include "dialog_test_support.h"
#include "file_dialog_support.h"

#include "controls/list_box.h"
#include "dialogs/file_dialog/file_dialog_layout.h"
#include "gfx/gfx.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace dlgtest;
namespace dlg = pm::dialogs;

namespace {

// Gives a test its own sample tree and an owner window. The base SetUp comes first because the
// owner window needs the message queue it creates.
class FileDialogNavigationTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        fillSampleTree(tree);
        owner = makeOwner(100, 100, 700, 560);
    }
    TempTree tree;
    HWND owner = NULLHANDLE;
};

// Double-clicks the list item with this text.
void doubleClickItem(HWND list, const std::string& text) {
    // Stays -1 when no item has the text. An item scrolled off above the list also gives a
    // negative row, so the assertion stops both before a click goes astray.
    int row = -1;
    for (int i = 0; i < dlg::listItemCount(list); ++i)
        if (dlg::listItem(list, i) == text)
            row = i - dlg::listTopIndex(list);
    ASSERT_GE(row, 0) << text;
    RECTL r;
    WinQueryWindowRect(list, &r);
    int itemHeight = gfx::Font::defaultUi().height() + 2;
    // The y axis points up, so rows are counted down from the top edge, past a border of 2, to the
    // middle of the row. With yTop 200, an item height of 20 and row 1 this is 200 - 2 - 20 - 10 =
    // 168.
    t::doubleClick(list, 20, r.yTop - 2 - row * itemHeight - itemHeight / 2);
}

// Looks the list up at the time of the call, so it has to run from a step, while the dialog is the
// active window.
HWND listOf(ULONG id) {
    return WinWindowFromID(activeWindow(), id);
}

TEST_F(FileDialogNavigationTest, IntoAFolderWithABlankAndChoosingAFileThere) {
    // Both ways must lead to the same folder and the same file. The functions run as separate
    // script steps, with a look at the dialog between them.
    struct Case {
        const char* what;
        std::function<void()> openFolder;
        std::function<void()> chooseFile;
    } cases[] = {
        {"by keyboard",
         [] {
             press(host::Key::Tab); // from the name field to the directories
             // The directories are listed as "..", "my scripts", "sub", so End lands on "sub" and
             // one Up reaches the folder wanted.
             press(host::Key::End);
             press(host::Key::Up); // "my scripts", before "sub"
             press(host::Key::Enter);
         },
         [] {
             press(host::Key::Tab); // to the files
             press(host::Key::Home);
             press(host::Key::Enter);
         }},
        {"by mouse", [] { doubleClickItem(listOf(dlg::kIdDirs), "my scripts"); },
         [] { doubleClickItem(listOf(dlg::kIdFiles), "hello world.tcl"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FILEDLG fild = openDialogFor(tree.path("*.tcl"));
        std::string path;
        std::vector<std::string> files;
        Script script;
        script.then(c.openFolder);
        // Read between the two actions, while the dialog shows the new folder; once the file is
        // chosen the dialog is gone.
        script.then([&] {
            path = shownPath(activeWindow());
            files = listedFiles(activeWindow());
        });
        script.then(c.chooseFile);
        script.start();
        // Does not return until the last step has chosen a file, so the captured path and files
        // are filled in by the time they are compared.
        EXPECT_NE(WinFileDlg(HWND_DESKTOP, owner, &fild), NULLHANDLE);
        EXPECT_EQ(path, tree.path("my scripts"));
        EXPECT_EQ(files, std::vector<std::string>{"hello world.tcl"});
        EXPECT_EQ(fild.lReturn, DID_OK);
        EXPECT_STREQ(fild.szFullFile, tree.path("my scripts/hello world.tcl").c_str());
        // Handles what is still queued, such as the script's final step message, while this
        // round's Script still exists.
        t::pump();
    }
}

TEST_F(FileDialogNavigationTest, TheMaskCanNameTheFolderToStartIn) {
    // The part before the last slash is the starting folder and the rest is the mask, so
    // "readme.txt" is listed and "hello world.tcl" is not.
    FILEDLG fild = openDialogFor(tree.path("my scripts/*.txt"));
    std::vector<std::string> files, dirs;
    Script script;
    script.then([&] {
        // Copied before the keys are sent, since they replace the list's contents.
        files = listedFiles(activeWindow());
        press(host::Key::Tab);
        press(host::Key::Home);
        press(host::Key::Enter); // ".." goes up
    });
    // A step of its own, so that the move to the parent has been handled before the directories
    // are read.
    script.then([&] {
        dirs = listedDirs(activeWindow());
        press(host::Key::Escape);
    });
    script.start();
    WinFileDlg(HWND_DESKTOP, owner, &fild);
    EXPECT_EQ(files, std::vector<std::string>{"readme.txt"});
    EXPECT_EQ(dirs, (std::vector<std::string>{"..", "my scripts", "sub"}));
}

// Makes a directory unreadable for the calling thread. Root reads
// everything, so a root test thread takes another effective user for the
// time being (the raw call changes only this thread).
class UnreadableForThisThread {
public:
    // A root thread that becomes user 65534 is shut out by mode 0700, because the directory
    // belongs to root. For an ordinary user, who owns the directory, the mode has to drop to 0.
    // Passing -1 leaves the real and saved ids alone, and the saved id of 0 is what allows the way
    // back.
    explicit UnreadableForThisThread(const std::string& dir) : dir_(dir) {
        ::chmod(dir.c_str(), 0700);
        if (::geteuid() == 0 && ::syscall(SYS_setresuid, -1, 65534, -1) == 0)
            switched_ = true;
        else
            ::chmod(dir.c_str(), 0);
    }
    // The user id is restored first, because only the owner or root may change the mode. The
    // test's local object goes before the fixture's tree, so the directory is readable again when
    // the tree is removed.
    ~UnreadableForThisThread() {
        if (switched_)
            ::syscall(SYS_setresuid, -1, 0, -1);
        ::chmod(dir_.c_str(), 0755);
    }
    bool effective() const {
        // Tries a real open instead of judging by mode bits, since privileges can let a thread
        // read a directory whose mode forbids it.
        DIR* d = ::opendir(dir_.c_str());
        if (d)
            ::closedir(d);
        return d == nullptr;
    }

private:
    std::string dir_;
    bool switched_ = false;
};

TEST_F(FileDialogNavigationTest, AnUnreadableFolderIsReportedAndTheDialogStaysUsable) {
    tree.dir("locked");
    UnreadableForThisThread locked(tree.path("locked"));
    if (!locked.effective())
        GTEST_SKIP() << "this user can read every directory";
    FILEDLG fild = openDialogFor(tree.path("*.tcl"));
    std::string status, path;
    Script script;
    script.then([] {
        type("locked");
        press(host::Key::Enter);
    });
    // Picks a file in the same dialog after the failed move, which shows that the error has
    // neither closed it nor left the name field unusable.
    script.then([&] {
        status = shownStatus(activeWindow());
        path = shownPath(activeWindow());
        type("b.tcl");
        press(host::Key::Enter);
    });
    script.start();
    EXPECT_NE(WinFileDlg(HWND_DESKTOP, owner, &fild), NULLHANDLE);
    EXPECT_NE(status.find("Cannot read " + tree.path("locked")), std::string::npos) << status;
    EXPECT_NE(status.find("Permission denied"), std::string::npos) << status;
    EXPECT_EQ(path, tree.root()); // stayed where it was
    EXPECT_STREQ(fild.szFullFile, tree.path("b.tcl").c_str());
}

// The counterpart to entering such a folder: here the first read fails, so there is no earlier
// listing to fall back on and ".." must still be offered.
TEST_F(FileDialogNavigationTest, StartingInAnUnreadableFolderLeavesTheWayUp) {
    tree.dir("locked");
    UnreadableForThisThread locked(tree.path("locked"));
    if (!locked.effective())
        GTEST_SKIP() << "this user can read every directory";
    FILEDLG fild = openDialogFor(tree.path("locked/*.tcl"));
    std::vector<std::string> dirs, files;
    std::string status;
    Script script;
    script.then([&] {
        dirs = listedDirs(activeWindow());
        status = shownStatus(activeWindow());
        // No Home is needed as in the other test, because ".." is the only entry.
        press(host::Key::Tab);
        press(host::Key::Enter); // ".."
    });
    script.then([&] {
        files = listedFiles(activeWindow());
        press(host::Key::Escape);
    });
    script.start();
    WinFileDlg(HWND_DESKTOP, owner, &fild);
    EXPECT_EQ(dirs, std::vector<std::string>{".."});
    EXPECT_NE(status.find("Permission denied"), std::string::npos) << status;
    // The parent's files are filtered by "*.tcl", so the mask given with the unreadable folder
    // survives the move up.
    EXPECT_EQ(files, (std::vector<std::string>{"A.tcl", "b.tcl",
                                               "\xC3\xBCnic\xC3\xB8"
                                               "de.tcl"}));
}

} // namespace
