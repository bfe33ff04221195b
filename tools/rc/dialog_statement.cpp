/*
 * Builds a dialog template from a DLGTEMPLATE block: first the frame from the DIALOG statement,
 * then one window template per control up to END. The frame and the controls share the same
 * readers for placement and presentation parameters, so a change there affects both. Optional
 * parts are recognised by a comma or a keyword, not by line ends. The first fault throws out of
 * the whole parse, so no half-filled template is returned.
 */
#include "dialog_statement.h"

#include "expression.h"

#include "pmwin.h"

namespace qrc {
namespace {

using pm::resources::PresParam;
using pm::resources::WindowTemplate;

std::uint32_t classNumber(PCSZ windowClass) {
    // A WC_* constant is typed as a string pointer but carries a number in the pointer value, so
    // it is converted and not dereferenced. The low 32 bits are kept.
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(windowClass));
}

// The statements that stand for a CONTROL of a fixed class and usual style.
struct Shorthand {
    std::string_view keyword;
    PCSZ windowClass;
    std::uint32_t style;
    bool iconText; // the text is an icon resource id
};

const Shorthand kShorthands[] = {
    {"LTEXT", WC_STATIC, SS_TEXT | DT_LEFT | DT_TOP | WS_GROUP | WS_VISIBLE, false},
    {"CTEXT", WC_STATIC, SS_TEXT | DT_CENTER | DT_TOP | WS_GROUP | WS_VISIBLE, false},
    {"RTEXT", WC_STATIC, SS_TEXT | DT_RIGHT | DT_TOP | WS_GROUP | WS_VISIBLE, false},
    {"GROUPBOX", WC_STATIC, SS_GROUPBOX | WS_GROUP | WS_VISIBLE, false},
    {"ICON", WC_STATIC, SS_ICON | WS_GROUP | WS_VISIBLE, true},
    {"PUSHBUTTON", WC_BUTTON, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, false},
    {"DEFPUSHBUTTON", WC_BUTTON, BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, false},
    {"ENTRYFIELD", WC_ENTRYFIELD, ES_MARGIN | ES_AUTOSCROLL | WS_TABSTOP | WS_VISIBLE, false},
};

// id, x, y, cx, cy
void placement(Cursor& in, WindowTemplate& w) {
    w.id = in.id("window id");
    in.expectComma("the window id");
    w.x = in.coordinate("x");
    in.expectComma("x");
    w.y = in.coordinate("y");
    in.expectComma("y");
    w.cx = in.coordinate("cx");
    in.expectComma("cx");
    w.cy = in.coordinate("cy");
}

// A string, or a number n standing for "#n".
std::string textOrIcon(Cursor& in) {
    if (in.peek().kind == TokenKind::String)
        return in.text("the window text");
    return "#" + std::to_string(in.id("icon id"));
}

void presParams(Cursor& in, WindowTemplate& w) {
    while (in.peek().isName("PRESPARAMS")) {
        in.next();
        PresParam p;
        p.id = in.expression();
        in.expectComma("the presentation parameter id");
        do {
            // Each part is built as a parameter of its own just to get its encoded bytes, which
            // are then joined in script order: "ab", 5 gives 3 bytes with the NUL and then 4, so 7
            // in all.
            PresParam part = in.peek().kind == TokenKind::String
                                 ? PresParam::makeText(p.id, in.text("the value"))
                                 : PresParam::makeColor(p.id, in.expression());
            p.value.insert(p.value.end(), part.value.begin(), part.value.end());
        } while (in.acceptComma());
        if (p.value.size() > 0xFFFF)
            in.fail(in.peek(), "presentation parameter too long");
        w.presParams.push_back(std::move(p));
    }
}

WindowTemplate control(Cursor& in) {
    Token keyword = in.next();
    WindowTemplate w;
    if (keyword.isName("CONTROL")) {
        w.text = textOrIcon(in);
        in.expectComma("the control text");
        placement(in, w);
        in.expectComma("cy");
        if (in.peek().kind == TokenKind::String) {
            w.className = in.text("the class name");
        } else {
            // Copied rather than held by reference, since evaluating the expression consumes the
            // peeked token and the error message still needs its line.
            Token at = in.peek();
            w.classId = in.expression();
            if (w.classId == 0)
                in.fail(at, "bad window class 0");
        }
        w.style = WS_VISIBLE;
        // A style given to CONTROL replaces the default, so it has to name WS_VISIBLE itself if
        // the control is to keep that bit.
        if (in.acceptComma())
            w.style = in.expression();
    } else {
        const Shorthand* shorthand = nullptr;
        for (const auto& s : kShorthands)
            if (keyword.kind == TokenKind::Name && keyword.text == s.keyword)
                shorthand = &s;
        if (!shorthand)
            in.fail(keyword, "unknown keyword " + keyword.describe() + " in DIALOG");
        w.text = shorthand->iconText ? "#" + std::to_string(in.id("icon id"))
                                     : in.text("the control text");
        in.expectComma("the control text");
        placement(in, w);
        w.classId = classNumber(shorthand->windowClass);
        w.style = shorthand->style;
        // Extra bits are ORed in here, so a script can add to the usual style of a shorthand but
        // cannot clear any of it.
        if (in.acceptComma())
            w.style |= in.expression();
    }
    presParams(in, w);
    return w;
}

} // namespace

pm::resources::DialogTemplate parseDialogBlock(Cursor& in) {
    int templateBegin = in.begin("DLGTEMPLATE");
    Token keyword = in.next();
    if (Cursor::isEnd(keyword))
        in.fail(keyword, "DLGTEMPLATE without DIALOG");
    if (!keyword.isName("DIALOG"))
        in.fail(keyword, "unknown keyword " + keyword.describe() + " in DLGTEMPLATE");

    pm::resources::DialogTemplate dialog;
    WindowTemplate& frame = dialog.frame;
    frame.classId = classNumber(WC_FRAME);
    frame.text = in.text("the dialog title");
    in.expectComma("the dialog title");
    placement(in, frame);
    frame.style = FS_DLGBORDER | WS_CLIPSIBLINGS | WS_SAVEBITS;
    if (in.acceptComma()) {
        // As with CONTROL, a given style replaces the whole default. Frame flags need a style
        // before them, because the second comma is looked for after the first style has been read.
        frame.style = in.expression();
        if (in.acceptComma())
            frame.frameFlags = in.expression();
    }
    presParams(in, frame);

    int dialogBegin = in.begin("DIALOG");
    while (!in.end("DIALOG", dialogBegin))
        dialog.controls.push_back(control(in));

    // If the script ends after a single END, that END has closed DIALOG, and the fault for the
    // missing one is reported at the BEGIN of DLGTEMPLATE.
    if (!in.end("DLGTEMPLATE", templateBegin)) {
        Token extra = in.next();
        if (extra.isName("DIALOG"))
            in.fail(extra, "only one DIALOG in a DLGTEMPLATE");
        in.fail(extra, "unexpected " + extra.describe() + " in DLGTEMPLATE");
    }
    return dialog;
}

} // namespace qrc
