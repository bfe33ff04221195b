// Random appends, inserts over selections, deletes and clears under changing
// capacities. Each step is checked against what the edit itself means (a
// splice of the text) and against the properties of dropping the oldest
// text: what is kept is a suffix of the full text that fits the capacity,
// cut at the first line start that leaves it fitting, or, when that line
// alone is longer than the capacity, inside it but never inside a UTF-8
// sequence.
#include "controls/mle_capacity.h"
#include "controls_fixture.h"
#include "line_model.h"

#include <algorithm>
#include <cstring>
#include <random>

using namespace ctltest;

namespace {

bool continuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Why `kept` is not what a pane of `capacity` bytes may keep of `full`, or
// nothing when it is.
std::string dropProblem(const std::string& full, const std::string& kept, std::size_t capacity) {
    if (full.size() <= capacity)
        return kept == full ? "" : "text was dropped though all of it fits";
    if (kept.size() > capacity)
        return "kept " + std::to_string(kept.size()) + " bytes, more than the capacity";
    if (full.compare(full.size() - kept.size(), kept.size(), kept) != 0)
        return "what is kept is not the end of the text";
    const std::size_t cut = full.size() - kept.size();
    const std::size_t excess = full.size() - capacity;
    auto starts = lineStarts(full);
    // The first line start from which the rest fits, if it is near enough
    // to keep the top line whole.
    auto next = std::lower_bound(starts.begin(), starts.end(), excess);
    if (next != starts.end() && *next - excess <= pm::controls::mleLineSlack(capacity)) {
        if (cut != *next)
            return "not cut at the first line start that leaves the text fitting";
        return "";
    }
    // A long line: cut inside it, after the excess by at most the rest of a
    // UTF-8 sequence.
    if (cut < excess || cut - excess > 3)
        return "a long line was cut at " + std::to_string(cut) + ", the excess being " +
               std::to_string(excess);
    for (std::size_t p = excess; p < cut; ++p)
        if (!continuationByte(full[p]))
            return "a long line was cut later than the end of a UTF-8 sequence";
    if (cut - excess < 3 && cut < full.size() && continuationByte(full[cut]))
        return "a long line was cut inside a UTF-8 sequence";
    return "";
}

class MleModelTest : public ControlsTest {
protected:
    void TearDown() override {
        pm::controls::setMleCapacityForTesting(0);
        ControlsTest::TearDown();
    }
};

TEST_F(MleModelTest, RandomEditsKeepTheDropProperties) {
    HWND pane = mle();
    ASSERT_NE(pane, NULLHANDLE);
    std::mt19937 rng(0x51ED);
    std::string accents; // a line of two-byte characters, longer than some capacities
    for (int i = 0; i < 150; ++i)
        accents += "\xC3\xA9";
    // clang-format off
    const std::string bits[] = {"text", " ", "\r", "\n", "\r\n", std::string(1, '\0'), "\x1A",
                                "\xFF", "\xC3", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80",
                                "\t", "a longer run of words", accents};
    // clang-format on
    auto randomBytes = [&] {
        std::string s;
        for (int n = static_cast<int>(rng() % 6); n >= 0; --n)
            s += bits[rng() % std::size(bits)];
        return s;
    };
    std::size_t capacity = 600;
    pm::controls::setMleCapacityForTesting(capacity);
    std::string text;
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        const std::size_t len = text.size();
        auto anywhere = [&] { return static_cast<std::size_t>(rng() % (len + 1)); };
        // The text the step makes before anything is dropped.
        std::string full = text;
        bool caretAtEnd = false;
        switch (rng() % 8) {
        case 0:
        case 1:
        case 2: { // the program's append
            std::string s = randomBytes();
            append(pane, s);
            full += s;
            caretAtEnd = true;
            break;
        }
        case 3: { // a selection, then an insert over it
            std::size_t a = anywhere(), c = anywhere();
            sendL(pane, MLM_SETSEL, static_cast<LONG>(a), static_cast<LONG>(c));
            if (rng() % 2) {
                std::string s = randomBytes();
                ASSERT_EQ(send(pane, MLM_INSERT, MPFROMP(s.data()),
                               MPFROMLONG(static_cast<ULONG>(s.size()))),
                          static_cast<LONG>(s.size()));
                full.replace(std::min(a, c), std::max(a, c) - std::min(a, c), s);
            }
            break;
        }
        case 4: { // a delete somewhere
            std::size_t from = anywhere(), n = rng() % 20;
            std::size_t to = std::min(len, from + n);
            ASSERT_EQ(sendL(pane, MLM_DELETE, static_cast<LONG>(from), static_cast<LONG>(n)),
                      static_cast<LONG>(to - from));
            full.erase(from, to - from);
            break;
        }
        case 5: { // clear the selection, refused while read-only
            bool readOnly = rng() % 2;
            send(pane, MLM_SETREADONLY, MPFROMSHORT(readOnly));
            auto a = static_cast<std::size_t>(send(pane, MLM_QUERYSEL, MPFROMSHORT(MLFQS_MINSEL)));
            auto c = static_cast<std::size_t>(send(pane, MLM_QUERYSEL, MPFROMSHORT(MLFQS_MAXSEL)));
            ASSERT_EQ(send(pane, MLM_CLEAR), readOnly ? 0 : static_cast<LONG>(c - a));
            if (!readOnly)
                full.erase(a, c - a);
            break;
        }
        case 6: // a new capacity, effective from the next change
            capacity = 100 + rng() % 900;
            pm::controls::setMleCapacityForTesting(capacity);
            break;
        default: { // a selection only
            std::size_t a = anywhere(), c = anywhere();
            sendL(pane, MLM_SETSEL, static_cast<LONG>(a), static_cast<LONG>(c));
            break;
        }
        }
        std::string kept = textOf(pane);
        // A new capacity applies to the next change, not to the text as it is.
        if (full != text) {
            ASSERT_EQ(dropProblem(full, kept, capacity), "");
        } else {
            ASSERT_EQ(kept, text);
        }
        text = kept;

        ASSERT_EQ(send(pane, MLM_QUERYTEXTLENGTH), static_cast<LONG>(text.size()));
        auto anchor = send(pane, MLM_QUERYSEL, MPFROMSHORT(MLFQS_ANCHORSEL));
        auto cursor = send(pane, MLM_QUERYSEL, MPFROMSHORT(MLFQS_CURSORSEL));
        ASSERT_LE(anchor, static_cast<LONG>(text.size()));
        ASSERT_LE(cursor, static_cast<LONG>(text.size()));
        if (caretAtEnd) { // the pane follows the output
            ASSERT_EQ(cursor, static_cast<LONG>(text.size()));
        }
        auto starts = lineStarts(text);
        ASSERT_EQ(send(pane, MLM_QUERYLINECOUNT), static_cast<LONG>(starts.size()));
        std::size_t line = rng() % starts.size();
        ASSERT_EQ(sendL(pane, MLM_CHARFROMLINE, static_cast<LONG>(line)),
                  static_cast<LONG>(starts[line]));
        auto cursorLine =
            std::upper_bound(starts.begin(), starts.end(), static_cast<std::size_t>(cursor)) -
            starts.begin() - 1;
        ASSERT_EQ(sendL(pane, MLM_LINEFROMCHAR, -1), cursorLine);
    }
}

// The output of `puts` of one long line and the prompt after it, in chunks
// as the pipe gives them: whatever the line's length around the capacity,
// the pane keeps the end of the stream, nearly a capacity of it.
TEST_F(MleModelTest, ALongLineAndThePromptKeepTheLastCapacityOfBytes) {
    HWND pane = mle();
    ASSERT_NE(pane, NULLHANDLE);
    const std::size_t capacity = 1000;
    pm::controls::setMleCapacityForTesting(capacity);
    const std::size_t slack = pm::controls::mleLineSlack(capacity);
    const std::size_t lengths[] = {1,
                                   capacity - slack - 1,
                                   capacity - 3,
                                   capacity - 2,
                                   capacity - 1,
                                   capacity,
                                   capacity + 1,
                                   capacity + 2,
                                   2 * capacity,
                                   2 * capacity + 1,
                                   5 * capacity + 7};
    const std::size_t chunks[] = {1, 2, 7, 999, 1000, 1001, SIZE_MAX};
    for (std::size_t length : lengths) {
        for (std::size_t chunk : chunks) {
            for (const char* tail : {"\n% ", "\r\n% ", "\n", ""}) {
                SCOPED_TRACE("line of " + std::to_string(length) + ", chunks of " +
                             std::to_string(chunk) + ", tail " + std::to_string(strlen(tail)));
                sendL(pane, MLM_SETSEL, 0, static_cast<LONG>(textOf(pane).size()));
                send(pane, MLM_SETREADONLY, MPFROMSHORT(FALSE));
                send(pane, MLM_CLEAR);
                std::string stream;
                for (int i = 0; i < 40; ++i)
                    stream += "earlier line " + std::to_string(i) + "\n";
                stream += "% puts $x\r\n";
                for (std::size_t i = 0; i < length; ++i)
                    stream += static_cast<char>('a' + i % 26);
                stream += tail;
                for (std::size_t at = 0; at < stream.size(); at += chunk)
                    append(pane, stream.substr(at, chunk));
                std::string kept = textOf(pane);
                ASSERT_LE(kept.size(), capacity);
                ASSERT_GE(kept.size(), std::min(stream.size(), capacity - slack));
                ASSERT_EQ(stream.compare(stream.size() - kept.size(), kept.size(), kept), 0);
            }
        }
    }
}

} // namespace
