/*
 * Computes where each part of the file dialog goes and creates the control windows there.
 * fileDialogLayout stacks rows with Column in top-down coordinates, reads the total height from
 * it, then flips the rectangles to the y-up form that window creation takes.
 * createFileDialogControls uses those rectangles unchanged, so the layout has to come first and
 * with the same OK label, or the button may not fit its text.
 */
#include "dialogs/file_dialog/file_dialog_layout.h"

#include "controls/list_box.h"
#include "dialogs/manager/dialog_loader.h"

#include <algorithm>
#include <vector>

namespace pm::dialogs {

namespace {

constexpr int kMargin = 10;
constexpr int kListWidth = 250;
constexpr int kListRows = 12;
constexpr gfx::Rgb kStatusColor = 0xA00000;
constexpr LONG kNameLimit = 4096;

// Places rectangles from the top down; converted to y-up at the end.
class Column {
public:
    // Hands out a row at the current top, then moves the top past it and gapAfter. Until flip
    // runs, yBottom holds the smaller number, which is the upper edge on screen.
    gfx::Rect take(int x, int width, int height, int gapAfter) {
        gfx::Rect r{x, top_, x + width, top_ + height};
        top_ += height + gapAfter;
        return r;
    }
    // Reuses the vertical extent of a row already taken and does not advance the column.
    gfx::Rect beside(const gfx::Rect& row, int x, int width) const {
        return {x, row.yBottom, x + width, row.yTop};
    }
    int used() const { return top_; }

private:
    int top_ = kMargin;
};

// Mirrors a rectangle in a window of height cy. With cy 300, a row from 10 to 26 becomes yBottom
// 274 and yTop 290.
gfx::Rect flip(const gfx::Rect& r, int cy) {
    return {r.xLeft, cy - r.yTop, r.xRight, cy - r.yBottom};
}

// The dialog is parent and owner, so the control's notifications go to it. HWND_BOTTOM puts each
// new control behind the earlier ones, which makes creation order the order that dialogControls
// walks.
HWND create(HWND dlg, PCSZ cls, const char* text, ULONG style, const gfx::Rect& r, ULONG id,
            void* presParams = nullptr) {
    return WinCreateWindow(dlg, cls, text, WS_VISIBLE | style, r.xLeft, r.yBottom, r.width(),
                           r.height(), dlg, HWND_BOTTOM, id, nullptr, presParams);
}

HWND createNameField(HWND dlg, const gfx::Rect& r) {
    HWND field = create(dlg, WC_ENTRYFIELD, "", ES_MARGIN | ES_AUTOSCROLL | WS_TABSTOP | WS_GROUP,
                        r, kIdName);
    // Room for a path longer than a FILEDLG takes, so that it can be refused, not cut.
    WinSendMsg(field, EM_SETTEXTLIMIT, MPFROMLONG(kNameLimit), nullptr);
    return field;
}

} // namespace

FileDialogLayout fileDialogLayout(const gfx::Font& font, const std::string& okLabel) {
    FileDialogLayout l;
    int lh = font.height();
    int listH = kListRows * (lh + 2) + 4;
    int buttonH = lh + 12;
    // Two lists, the outer margins and the gap between the lists: 20 + 500 + 10 = 530. The right
    // list then starts at 270 and ends at 520, one margin from the edge.
    l.cx = 2 * kMargin + 2 * kListWidth + kMargin;
    int full = l.cx - 2 * kMargin;
    int right = kMargin + kListWidth + kMargin;

    Column c;
    l.nameLabel = c.take(kMargin, full, lh, 2);
    l.name = c.take(kMargin, full, lh + 10, 10);
    int dirLabelW = gfx::textWidth("Directory:", font) + 8;
    l.dirLabel = c.take(kMargin, dirLabelW, lh, 10);
    l.path = c.beside(l.dirLabel, kMargin + dirLabelW, full - dirLabelW);
    l.dirsLabel = c.take(kMargin, kListWidth, lh, 2);
    l.filesLabel = c.beside(l.dirsLabel, right, kListWidth);
    l.dirs = c.take(kMargin, kListWidth, listH, 6);
    l.files = c.beside(l.dirs, right, kListWidth);
    l.status = c.take(kMargin, full, lh, 10);
    int okW = std::max(90, gfx::textExtent(okLabel, 1000, DT_MNEMONIC, font).cx + 28);
    // The gap after this last row becomes the bottom margin, because used() counts it in the
    // height.
    l.ok = c.take(kMargin, okW, buttonH, kMargin);
    l.cancel = c.beside(l.ok, kMargin + okW + 8, 90);
    l.cy = c.used();

    // This can run only once l.cy is known. A rectangle added to the layout must be listed here
    // too, or it stays upside down.
    for (gfx::Rect* r : {&l.nameLabel, &l.name, &l.dirLabel, &l.path, &l.dirsLabel, &l.dirs,
                         &l.filesLabel, &l.files, &l.status, &l.ok, &l.cancel})
        *r = flip(*r, l.cy);
    return l;
}

bool createFileDialogControls(HWND dlg, const FileDialogLayout& l, const std::string& okLabel) {
    constexpr ULONG label = SS_TEXT | DT_LEFT | DT_VCENTER | WS_GROUP;
    // Has to outlive the create call below that is given its raw data pointer.
    std::vector<unsigned char> statusColor =
        presParamsBlob({resources::PresParam::makeColor(PP_FOREGROUNDCOLOR, kStatusColor)});
    // The braces evaluate left to right, so this order is the tab order. Each label with a
    // mnemonic stands directly before its control, because mnemonicTarget moves on from a static
    // to the next control that can take the focus.
    HWND made[] = {
        create(dlg, WC_STATIC, "File ~name:", label | DT_MNEMONIC, l.nameLabel, kIdNameLabel),
        createNameField(dlg, l.name),
        create(dlg, WC_STATIC, "Directory:", label, l.dirLabel, kIdDirLabel),
        create(dlg, WC_STATIC, "", label, l.path, kIdPath),
        create(dlg, WC_STATIC, "~Directories:", label | DT_MNEMONIC, l.dirsLabel, kIdDirsLabel),
        create(dlg, kListBoxClass, "", WS_TABSTOP, l.dirs, kIdDirs),
        create(dlg, WC_STATIC, "~Files:", label | DT_MNEMONIC, l.filesLabel, kIdFilesLabel),
        create(dlg, kListBoxClass, "", WS_TABSTOP, l.files, kIdFiles),
        create(dlg, WC_STATIC, "", label, l.status, kIdStatus, statusColor.data()),
        create(dlg, WC_BUTTON, okLabel.c_str(), BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP,
               l.ok, DID_OK),
        create(dlg, WC_BUTTON, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, l.cancel, DID_CANCEL),
    };
    return std::all_of(std::begin(made), std::end(made), [](HWND h) { return h != NULLHANDLE; });
}

} // namespace pm::dialogs
