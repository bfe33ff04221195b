// Finding what the launcher announced in the pane's text: only exact
// matches are coloured, whatever else writes, however late the announcement
// comes, whatever bytes it holds.
#include "console/console.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The pane as the matcher sees it: every byte it took, and how much of the
// front has gone.
struct Pane {
    // Nothing is erased from the front when bytes go: a Cut step only raises gone, so an index
    // into text stays the byte's position since the start.
    std::string text;
    uint64_t gone = 0;
};

// The search callback handed to MatchResolve. It looks for bytes lying wholly within [from, to)
// and returns 1 with the position in *at, 0 when they are not there, or -1 when the start of the
// range has already gone from the pane. *at is written only on 1.
int FindInPane(void* pv, const std::string& bytes, uint64_t from, uint64_t to, BOOL backward,
               uint64_t* at) {
    const Pane& pane = *static_cast<const Pane*>(pv);
    if (from < pane.gone)
        return -1;
    if (to > pane.text.size())
        to = pane.text.size();
    // The numbers are unsigned, so from >= to has to be tested first; otherwise to - from would
    // wrap round to a huge length.
    if (from >= to || to - from < bytes.size())
        return 0;
    // rfind takes the last allowed start, not the end. With "% a% ", to = 5 and two bytes sought,
    // the last start is 3, and the match found there ends exactly at 5.
    size_t pos = backward ? pane.text.rfind(bytes, to - bytes.size()) : pane.text.find(bytes, from);
    // rfind knows nothing of from and find knows nothing of to, so this one check rejects a match
    // that falls outside the range on either side.
    if (pos == std::string::npos || pos < from || pos + bytes.size() > to)
        return 0;
    *at = pos;
    return 1;
}

enum class Op { Output, Echo, Announce, More, Written, Cut, Quiet };

// One event of a case. The helper functions below fill in only what their operation uses, and the
// test's switch ignores the rest.
struct Step {
    Op op;
    std::string text;
    TEXTKIND kind = TK_STDERR;
    // For Announce: output bytes written before it, or -1 for all the pane
    // has taken so far.
    long long before = -1;
};

Step out(std::string t) {
    return {Op::Output, std::move(t)};
}
// Echoed bytes enter the pane but are not counted as output. In the case "told only after the
// bytes are in the pane", two output bytes and a three-byte echo put the next output at position
// 5, though its announcement says 2.
Step echo(std::string t) {
    return {Op::Echo, std::move(t)};
}
// before counts output bytes, not pane positions. An explicit value lets a case announce late,
// after the pane has taken the bytes.
Step told(TEXTKIND k, std::string t, long long before = -1) {
    return {Op::Announce, std::move(t), k, before};
}
Step more(std::string t) {
    return {Op::More, std::move(t)};
}
Step written() {
    return {Op::Written, ""};
}
// Here the field before carries the number of bytes dropped from the pane's front, not an output
// count.
Step cut(long long n) {
    return {Op::Cut, "", TK_STDERR, n};
}
// The output has gone quiet: what is written is looked for.
Step quiet() {
    return {Op::Quiet, ""};
}

struct Case {
    const char* name;
    std::vector<Step> steps;
    // What is coloured, as "kind:text@position".
    std::vector<std::string> found;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const char* KindName(TEXTKIND k) {
    switch (k) {
    case TK_ECHO:
        return "echo";
    case TK_PROMPT:
        return "prompt";
    case TK_ERROR:
        return "error";
    default:
        return "stderr";
    }
}

class AnnouncedOutput : public testing::TestWithParam<Case> {};

// Plays the steps in order, keeping the pane's text and the output count in step with what the
// matcher is told, then resolves once more and compares everything found with the case's list.
// Each result is turned into a string such as "error:boom\n@10", so that kind, text and place are
// checked together.
TEST_P(AnnouncedOutput, ColoursOnlyWhatItFindsExactly) {
    const Case& c = GetParam();
    OUTPUTMATCH m{};
    Pane pane;
    uint64_t output = 0;
    std::vector<FOUNDTEXT> found;
    for (const Step& s : c.steps) {
        switch (s.op) {
        case Op::Output: {
            // The pump drops NUL bytes before the pane sees them.
            std::string shown;
            // Counting the bytes after the NULs are dropped keeps output equal to what the pane
            // really took. "a\0b\n" counts as 3, and its announcement, which still holds the NUL,
            // must be found as the three bytes "ab\n".
            for (char ch : s.text)
                if (ch != '\0')
                    shown += ch;
            pane.text += shown;
            output += shown.size();
            MatchOutput(&m, shown.size());
            break;
        }
        case Op::Echo:
            pane.text += s.text;
            MatchEcho(&m, s.text.size(), nullptr);
            break;
        case Op::Announce:
            // A negative before is replaced with the running count, meaning that the announcement
            // comes after all output so far.
            MatchAnnounce(&m, s.kind, FALSE, s.text, s.before < 0 ? output : (uint64_t)s.before, 7);
            break;
        case Op::More:
            // A further piece takes the kind of the last announcement still queued; TK_ERROR is
            // used when the queue is empty, since back() on an empty container is undefined.
            MatchAnnounce(&m, m.vAnnounced.empty() ? TK_ERROR : m.vAnnounced.back().kind, TRUE,
                          s.text, output, 7);
            break;
        case Op::Written:
            MatchWritten(&m);
            break;
        case Op::Cut:
            pane.gone += (uint64_t)s.before;
            break;
        case Op::Quiet:
            MatchResolve(&m, FindInPane, &pane, found);
            break;
        }
    }
    MatchResolve(&m, FindInPane, &pane, found);
    std::vector<std::string> seen;
    // The text is taken from the pane at [ullFrom, ullTo), not from the announcement, so a wrong
    // range shows up as wrong text.
    for (const FOUNDTEXT& f : found)
        seen.push_back(std::string(KindName(f.kind)) + ":" +
                       pane.text.substr(f.ullFrom, f.ullTo - f.ullFrom) + "@" +
                       std::to_string(f.ullFrom));
    EXPECT_EQ(seen, c.found);
    // No case may end with a look still due. That includes the last one, whose announcement was
    // never marked as written and so is not being waited for.
    EXPECT_FALSE(MatchWaiting(&m));
}

// More than 5000 bytes of numbered items, so that no long piece occurs twice and each has one
// possible place. It must stay above kCases, which cuts it up during static initialization; within
// one source file that runs from top to bottom.
const std::string kLong = [] {
    std::string s;
    for (int i = 0; s.size() < 5000; i++)
        s += "item" + std::to_string(i) + " ";
    return s + "\n";
}();

// Positions count every byte in the pane, echoes included. In the first case the echo takes 5
// bytes and the error 27, so the prompt stands at 32. Where an announcement fits more than one
// place, nothing is expected: a wrong colour is worse than none. A neighbour that was placed can
// settle such a doubt, as with the several commands, where the error at 15 to 20 separates two
// equal prompts at 13 and 20.
const Case kCases[] = {
    {"an error and its prompt, told before they come",
     {echo("foo\r\n"), told(TK_ERROR, "invalid command name \"foo\"\n"),
      out("invalid command name \"foo\"\n"), told(TK_PROMPT, "% "), out("% "), written()},
     {"error:invalid command name \"foo\"\n@5", "prompt:% @32"}},
    {"told only after the bytes are in the pane",
     {out("% "), echo("x\r\n"), out("oops\n% "), told(TK_STDERR, "oops\n", 2),
      told(TK_PROMPT, "% ", 2), written()},
     {"stderr:oops\n@5", "prompt:% @10"}},
    {"the same text printed just before stays plain",
     {out("hello\nhello\n"), told(TK_STDERR, "hello\n", 0), written()},
     {}},
    {"the same text printed before the announcement was written is not taken",
     {out("hello\n"), told(TK_STDERR, "hello\n"), out("hello\n"), written()},
     {"stderr:hello\n@6"}},
    {"exec writing around an error",
     {told(TK_ERROR, "boom\n"), out("exec line\n"), out("boom\n"), out("exec again\n"),
      told(TK_PROMPT, "% "), out("% "), written()},
     {"error:boom\n@10", "prompt:% @26"}},
    {"an error split by another writer stays plain, the prompt after it does not",
     {told(TK_ERROR, "boom\n"), out("bo"), out("<exec>"), out("om\n"), told(TK_PROMPT, "% "),
      out("% "), written()},
     {"prompt:% @11"}},
    {"a message longer than a pipe buffer, in pieces that follow each other",
     {told(TK_ERROR, kLong.substr(0, 1900)), more(kLong.substr(1900, 1900)),
      more(kLong.substr(3800)), out(kLong), written()},
     {"error:" + kLong.substr(0, 1900) + "@0", "error:" + kLong.substr(1900, 1900) + "@1900",
      "error:" + kLong.substr(3800) + "@3800"}},
    {"the rest of a write that another writer split from it",
     {told(TK_ERROR, "first half "), more("second half\n"), out("first half "), out("<exec>"),
      out("second half\n"), written()},
     {"error:first half @0", "error:second half\n@17"}},
    {"a long message of one letter over and over: its line end places it",
     {told(TK_ERROR, std::string(1900, 'x')), more(std::string(1900, 'x')),
      more(std::string(100, 'x') + "\n"), out(std::string(3900, 'x') + "\n"), written()},
     {"error:" + std::string(1900, 'x') + "@0", "error:" + std::string(1900, 'x') + "@1900",
      "error:" + std::string(100, 'x') + "\n@3800"}},
    {"the same long message printed by the command too",
     {told(TK_ERROR, std::string(1900, 'x'), 0), more(std::string(1900, 'x')),
      more(std::string(100, 'x') + "\n"), out(std::string(3900, 'x') + "\n"),
      out(std::string(3900, 'x') + "\n"), written()},
     {}},
    {"several commands at once: each prompt is the one between its neighbours",
     {told(TK_PROMPT, "% "), out("% "), echo("a\r\n"), echo("b\r\n"), echo("c\r\n"), out("1\n"),
      told(TK_PROMPT, "% "), out("% "), told(TK_ERROR, "oops\n"), out("oops\n"),
      told(TK_PROMPT, "% "), out("% "), out("3\n"), told(TK_PROMPT, "% "), out("% "), written()},
     {"prompt:% @0", "prompt:% @13", "error:oops\n@15", "prompt:% @20", "prompt:% @24"}},
    {"several prompts with the same text printed among them",
     {told(TK_PROMPT, "% ", 0), told(TK_PROMPT, "% ", 0), out("% "), out("50% "), out("% "),
      written()},
     {}},
    {"bytes that are not UTF-8",
     {told(TK_STDERR, "\xff\xfe\xc3(\n"), out("\xff\xfe\xc3(\n"), written()},
     {"stderr:\xff\xfe\xc3(\n@0"}},
    {"NUL bytes, which the pane never shows",
     {told(TK_STDERR, std::string("a\0b\n", 4)), out(std::string("a\0b\n", 4)), written()},
     {"stderr:ab\n@0"}},
    {"told, but the bytes never come: the same text later is not taken",
     {told(TK_ERROR, "lost\n"), written(), quiet(), out("lost\n"), told(TK_PROMPT, "% "), out("% "),
      written()},
     {"prompt:% @5"}},
    {"text that comes with no announcement", {out("some stderr text\n"), out("% ")}, {}},
    {"an echo of the same text, typed before the text came, is not taken for it",
     {told(TK_ERROR, "boom\n"), echo("boom\n"), out("boom\n"), written()},
     {"error:boom\n@5"}},
    {"output told of from before an echo is found after it",
     {echo("boom\n"), told(TK_ERROR, "boom\n", 0), out("boom\n"), written()},
     {"error:boom\n@5"}},
    {"an error the pane has already dropped",
     {told(TK_ERROR, "boom\n"), out("boom\n"), cut(3), written()},
     {}},
    {"bytes in the pane before they are known to be written bound those before them",
     {told(TK_PROMPT, "% "), out("% "), told(TK_PROMPT, "% "), out("% ")},
     {"prompt:% @0"}},
    {"not yet written: waits", {told(TK_STDERR, "late\n")}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, AnnouncedOutput, testing::ValuesIn(kCases));

TEST(AnnouncedOutputWait, WaitsUntilWrittenThenLooksOnce) {
    OUTPUTMATCH m{};
    Pane pane;
    std::vector<FOUNDTEXT> found;
    // Announced before any output, and not yet written: there is nothing to look for, so
    // MatchWaiting is false.
    MatchAnnounce(&m, TK_STDERR, FALSE, "late\n", 0, 0);
    EXPECT_FALSE(MatchWaiting(&m));
    // A look made too early must neither find the text nor use up the announcement, because the
    // second MatchResolve below still has to find it.
    MatchResolve(&m, FindInPane, &pane, found);
    EXPECT_TRUE(found.empty());
    pane.text += "late\n";
    // 5 is the length of "late\n"; the count has to agree with what was just added to the pane.
    MatchOutput(&m, 5);
    MatchWritten(&m);
    EXPECT_TRUE(MatchWaiting(&m));
    MatchResolve(&m, FindInPane, &pane, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].ullFrom, 0u);
    // The look after the write has settled the announcement, so nothing is left to wait for.
    EXPECT_FALSE(MatchWaiting(&m));
}

} // namespace
