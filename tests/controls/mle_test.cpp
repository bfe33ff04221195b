// The multi-line edit control's messages: exact values and result packing.
#include "controls/mle_capacity.h"
#include "controls_fixture.h"
#include "core/window_system.h"
#include "line_model.h"

using namespace ctltest;

namespace {

class MleTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        pane = mle();
        ASSERT_NE(pane, NULLHANDLE);
    }
    void TearDown() override {
        pm::controls::setMleCapacityForTesting(0);
        ControlsTest::TearDown();
    }
    LONG query(ULONG selector) { return send(pane, MLM_QUERYSEL, MPFROMSHORT(selector)); }
    LONG insert(const std::string& s) {
        return send(pane, MLM_INSERT, MPFROMP(s.data()), MPFROMLONG(static_cast<ULONG>(s.size())));
    }

    HWND pane = NULLHANDLE;
};

TEST_F(MleTest, InsertReturnsTheBytesInsertedAndTheLengthFollows) {
    EXPECT_EQ(send(pane, MLM_QUERYTEXTLENGTH), 0);
    EXPECT_EQ(send(pane, MLM_INSERT, MPFROMP("hello\n")), 6); // NUL-terminated
    const std::string withNul("a\0b\0c", 5);
    EXPECT_EQ(insert(withNul), 5); // an explicit length keeps the NULs and what follows
    EXPECT_EQ(send(pane, MLM_QUERYTEXTLENGTH), 11);
    EXPECT_EQ(textOf(pane), "hello\n" + withNul);
    EXPECT_EQ(query(MLFQS_CURSORSEL), 11);
    EXPECT_EQ(send(pane, MLM_INSERT, nullptr), 0);
}

TEST_F(MleTest, SetSelThenInsertReplacesTheSelection) {
    append(pane, "one two three");
    EXPECT_TRUE(sendL(pane, MLM_SETSEL, 8, 4)); // anchor 8, cursor 4: "two "
    EXPECT_EQ(query(MLFQS_ANCHORSEL), 8);
    EXPECT_EQ(query(MLFQS_CURSORSEL), 4);
    EXPECT_EQ(query(MLFQS_MINSEL), 4);
    EXPECT_EQ(query(MLFQS_MAXSEL), 8);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(pane, MLM_QUERYSEL, MPFROMSHORT(MLFQS_MINMAXSEL), nullptr)),
              LONGFROMMR(MRFROM2SHORT(4, 8)));
    EXPECT_EQ(send(pane, MLM_INSERT, MPFROMP("2 ")), 2);
    EXPECT_EQ(textOf(pane), "one 2 three");
    EXPECT_EQ(query(MLFQS_ANCHORSEL), 6); // the caret after what was inserted
    EXPECT_EQ(query(MLFQS_CURSORSEL), 6);
    sendL(pane, MLM_SETSEL, -5, 1000); // clamped into the text
    EXPECT_EQ(query(MLFQS_MINSEL), 0);
    EXPECT_EQ(query(MLFQS_MAXSEL), 11);
}

TEST_F(MleTest, LinesBreakAtLfCrLfAndLoneCrAcrossInserts) {
    // A CR that ends one insert and an LF that starts the next are one break.
    const char* parts[] = {"one\r", "\ntwo\r", "three\n", "\r\n", "\r"};
    std::string all;
    for (const char* p : parts) {
        append(pane, p);
        all += p;
        EXPECT_EQ(send(pane, MLM_QUERYLINECOUNT), static_cast<LONG>(lineCount(all))) << all;
    }
    // one | two | three | (empty) | (empty) | (empty after the last CR)
    EXPECT_EQ(send(pane, MLM_QUERYLINECOUNT), 6);
    struct Line {
        LONG start, length;
    } lines[] = {{0, 3}, {5, 3}, {9, 5}, {15, 0}, {17, 0}, {18, 0}};
    for (LONG i = 0; i < 6; ++i) {
        EXPECT_EQ(sendL(pane, MLM_CHARFROMLINE, i), lines[i].start) << i;
        EXPECT_EQ(sendL(pane, MLM_QUERYLINELENGTH, lines[i].start), lines[i].length) << i;
        EXPECT_EQ(sendL(pane, MLM_LINEFROMCHAR, lines[i].start), i);
    }
    EXPECT_EQ(sendL(pane, MLM_LINEFROMCHAR, 4), 0); // between CR and LF: still the first line
    EXPECT_EQ(sendL(pane, MLM_CHARFROMLINE, 6), -1);
    sendL(pane, MLM_SETSEL, 10, 10);
    EXPECT_EQ(sendL(pane, MLM_CHARFROMLINE, -1), 9); // -1: the cursor's line
}

TEST_F(MleTest, DeleteRemovesBytesAndTheSelectionMovesWithTheText) {
    append(pane, "abc\r\ndef");
    sendL(pane, MLM_SETSEL, 6, 8);
    EXPECT_EQ(sendL(pane, MLM_DELETE, 2, 3), 3); // "c\r\n"
    EXPECT_EQ(textOf(pane), "abdef");
    EXPECT_EQ(send(pane, MLM_QUERYLINECOUNT), 1);
    EXPECT_EQ(query(MLFQS_MINSEL), 3);
    EXPECT_EQ(query(MLFQS_MAXSEL), 5);
    EXPECT_EQ(sendL(pane, MLM_DELETE, 4, 100), 1); // only what is there
}

TEST_F(MleTest, ReadOnlyRefusesTheUsersEditsButNotInsertOrCopy) {
    ASSERT_TRUE(send(pane, MLM_QUERYREADONLY));
    append(pane, "keep this text");
    sendL(pane, MLM_SETSEL, 0, 4);
    pm::clipboardSetText("pasted");
    EXPECT_EQ(send(pane, MLM_CUT), 0);
    EXPECT_EQ(send(pane, MLM_PASTE), 0);
    EXPECT_EQ(send(pane, MLM_CLEAR), 0);
    EXPECT_EQ(pm::clipboardText(), std::optional<std::string>("pasted"));
    EXPECT_EQ(textOf(pane), "keep this text");
    EXPECT_EQ(send(pane, MLM_COPY), 4);
    EXPECT_EQ(pm::clipboardText(), std::optional<std::string>("keep"));
    EXPECT_EQ(send(pane, MLM_INSERT, MPFROMP("KEEP")), 4);
    EXPECT_EQ(textOf(pane), "KEEP this text");

    EXPECT_TRUE(send(pane, MLM_SETREADONLY, MPFROMSHORT(FALSE))); // was read-only
    sendL(pane, MLM_SETSEL, 4, 9);
    EXPECT_EQ(send(pane, MLM_CUT), 5);
    EXPECT_EQ(textOf(pane), "KEEP text");
    EXPECT_EQ(send(pane, MLM_PASTE), 5);
    EXPECT_EQ(textOf(pane), "KEEP this text");
}

TEST_F(MleTest, CopyTurnsBytesIntoClipboardText) {
    append(pane, std::string("a\0\x82\r\n\xE4\xB8\xAD", 8));
    sendL(pane, MLM_SETSEL, 0, 8);
    send(pane, MLM_COPY);
    EXPECT_EQ(pm::clipboardText(), std::optional<std::string>("a\xC3\xA9\r\n\xE4\xB8\xAD"));
}

TEST_F(MleTest, PastCapacityTheOldestWholeLinesGo) {
    pm::controls::setMleCapacityForTesting(40);
    for (int i = 0; i < 10; ++i)
        append(pane, "line " + std::to_string(i) + "\n"); // 7 bytes each
    EXPECT_EQ(textOf(pane), "line 5\nline 6\nline 7\nline 8\nline 9\n");
    EXPECT_EQ(send(pane, MLM_QUERYTEXTLENGTH), 35);
    EXPECT_EQ(query(MLFQS_CURSORSEL), 35); // still at the end
    sendL(pane, MLM_SETSEL, 10, 10);       // inside "line 6"
    EXPECT_EQ(send(pane, MLM_INSERT, MPFROMP("--------")), 8);
    // 43 bytes: the first line went, and the caret moved back with the text.
    EXPECT_EQ(textOf(pane), "lin--------e 6\nline 7\nline 8\nline 9\n");
    EXPECT_EQ(query(MLFQS_CURSORSEL), 11);
    EXPECT_EQ(send(pane, MLM_QUERYLINECOUNT), 5);
    append(pane, std::string(50, 'x')); // a line longer than the capacity is cut inside
    EXPECT_EQ(textOf(pane), std::string(40, 'x'));
    EXPECT_EQ(query(MLFQS_CURSORSEL), 40);
    // Its tail stays when its line end and the next line come.
    append(pane, "\nnext");
    EXPECT_EQ(textOf(pane), std::string(35, 'x') + "\nnext");
}

TEST_F(MleTest, ChangesAreNotifiedAndWindowTextIsTheContent) {
    append(pane, "abc");
    EXPECT_EQ(notifications(), std::vector<USHORT>{MLN_CHANGE});
    char buf[3];
    EXPECT_EQ(WinQueryWindowText(pane, sizeof buf, buf), 2);
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(WinQueryWindowTextLength(pane), 3);
    WinSetWindowText(pane, "new\ntext");
    EXPECT_EQ(send(pane, MLM_QUERYLINECOUNT), 2);
    EXPECT_EQ(query(MLFQS_CURSORSEL), 0);
}

// The search message: forwards from a place and backwards before it,
// with or without case, the match selected and shown when asked.
TEST_F(MleTest, SearchFindsForwardsAndBackwardsAndSelectsTheMatch) {
    for (int i = 0; i < 200; ++i)
        append(pane, "line " + std::to_string(i) + (i == 150 ? " Needle here" : "") + "\n");
    append(pane, "needle at the end");
    const LONG end = send(pane, MLM_QUERYTEXTLENGTH);
    auto search = [&](const char* what, ULONG flags, LONG start, LONG stop) -> LONG {
        MLE_SEARCHDATA sd{};
        sd.cb = sizeof sd;
        sd.pchFind = const_cast<PCHAR>(what);
        sd.cchFind = static_cast<SHORT>(strlen(what));
        sd.iptStart = start;
        sd.iptStop = stop;
        if (!send(pane, MLM_SEARCH, MPFROMLONG(flags), &sd))
            return -1;
        EXPECT_EQ(sd.cchFound, strlen(what));
        return sd.iptStart;
    };
    const LONG needle = static_cast<LONG>(textOf(pane).find("Needle"));
    const LONG last = end - 17;
    EXPECT_EQ(search("needle", 0, 0, -1), needle);
    EXPECT_EQ(search("needle", MLFSEARCH_CASESENSITIVE, 0, -1), last);
    EXPECT_EQ(search("NEEDLE", 0, needle + 1, -1), last);
    EXPECT_EQ(search("needle", 0, needle + 1, last + 5), -1); // must end by the stop
    EXPECT_EQ(search("needle", MLFSEARCH_BACKWARD, end, -1), last);
    EXPECT_EQ(search("needle", MLFSEARCH_BACKWARD, last, -1), needle);
    EXPECT_EQ(search("needle", MLFSEARCH_BACKWARD, needle, -1), -1);
    EXPECT_EQ(search("needle", MLFSEARCH_BACKWARD, last, needle + 1), -1);
    EXPECT_EQ(search("missing", 0, 0, -1), -1);
    EXPECT_EQ(search("needle", MLFSEARCH_CHANGEALL, 0, -1), -1); // nothing is replaced

    // Selected and scrolled into view; the text is as it was.
    const std::string before = textOf(pane);
    sendL(pane, MLM_SETSEL, 0, 0);
    ASSERT_EQ(send(pane, MLM_QUERYFIRSTCHAR), 0);
    EXPECT_EQ(search("needle", MLFSEARCH_SELECTMATCH, -1, -1), needle);
    EXPECT_EQ(send(pane, MLM_QUERYSEL, MPFROMSHORT(MLFQS_ANCHORSEL)), needle);
    EXPECT_EQ(send(pane, MLM_QUERYSEL, MPFROMSHORT(MLFQS_CURSORSEL)), needle + 6);
    const LONG top = send(pane, MLM_LINEFROMCHAR, MPFROMLONG(send(pane, MLM_QUERYFIRSTCHAR)));
    EXPECT_LE(top, 150);
    EXPECT_GT(top, 130);
    EXPECT_EQ(textOf(pane), before);
}

} // namespace
