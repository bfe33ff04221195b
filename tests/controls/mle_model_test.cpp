// Random appends, inserts over selections, deletes, clears and capacity
// drops against a model of the pane: a string, a selection and the plain
// line rules.
#include "controls/mle_capacity.h"
#include "controls_fixture.h"
#include "line_model.h"

#include <random>

using namespace ctltest;

namespace {

struct PaneModel {
    std::string text;
    std::size_t anchor = 0, cursor = 0;
    std::size_t capacity = 0;

    void replace(std::size_t from, std::size_t to, const std::string& bytes, bool caretAfter) {
        if (from == to && bytes.empty())
            return;
        text.replace(from, to - from, bytes);
        auto follow = [&](std::size_t p) {
            return p <= from ? p : p >= to ? p - (to - from) + bytes.size() : from;
        };
        if (caretAfter) {
            anchor = cursor = from + bytes.size();
        } else {
            anchor = follow(anchor);
            cursor = follow(cursor);
        }
        drop();
    }
    // The oldest whole lines go; a line longer than the capacity is cut
    // inside, never in the middle of a UTF-8 sequence.
    void drop() {
        if (text.size() <= capacity)
            return;
        std::size_t excess = text.size() - capacity;
        auto starts = lineStarts(text);
        auto it = std::lower_bound(starts.begin(), starts.end(), excess);
        std::size_t cut = excess;
        bool atStart = it != starts.end() && *it == excess;
        if (atStart) {
            cut = excess;
        } else if (it != starts.end() && *it - *(it - 1) <= capacity) {
            cut = *it;
        } else {
            for (int k = 0; k < 3 && cut < text.size() && (text[cut] & 0xC0) == 0x80; ++k)
                ++cut;
        }
        text.erase(0, cut);
        anchor = anchor > cut ? anchor - cut : 0;
        cursor = cursor > cut ? cursor - cut : 0;
    }
};

class MleModelTest : public ControlsTest {
protected:
    void TearDown() override {
        pm::controls::setMleCapacityForTesting(0);
        ControlsTest::TearDown();
    }
};

TEST_F(MleModelTest, RandomEditsMatchTheModel) {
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
    PaneModel model;
    model.capacity = 600;
    pm::controls::setMleCapacityForTesting(model.capacity);
    for (int step = 0; step < 4000; ++step) {
        const std::size_t len = model.text.size();
        auto anywhere = [&] { return static_cast<std::size_t>(rng() % (len + 1)); };
        switch (rng() % 8) {
        case 0:
        case 1:
        case 2: { // the program's append
            std::string s = randomBytes();
            append(pane, s);
            model.anchor = model.cursor = len;
            model.replace(len, len, s, true);
            break;
        }
        case 3: { // a selection, then an insert over it
            std::size_t a = anywhere(), c = anywhere();
            sendL(pane, MLM_SETSEL, static_cast<LONG>(a), static_cast<LONG>(c));
            model.anchor = a;
            model.cursor = c;
            if (rng() % 2) {
                std::string s = randomBytes();
                ASSERT_EQ(send(pane, MLM_INSERT, MPFROMP(s.data()),
                               MPFROMLONG(static_cast<ULONG>(s.size()))),
                          static_cast<LONG>(s.size()));
                model.replace(std::min(a, c), std::max(a, c), s, true);
            }
            break;
        }
        case 4: { // a delete somewhere
            std::size_t from = anywhere(), n = rng() % 20;
            std::size_t to = std::min(len, from + n);
            ASSERT_EQ(sendL(pane, MLM_DELETE, static_cast<LONG>(from), static_cast<LONG>(n)),
                      static_cast<LONG>(to - from));
            model.replace(from, to, {}, false);
            break;
        }
        case 5: { // clear, refused while read-only
            bool readOnly = rng() % 2;
            send(pane, MLM_SETREADONLY, MPFROMSHORT(readOnly));
            std::size_t n =
                std::max(model.anchor, model.cursor) - std::min(model.anchor, model.cursor);
            ASSERT_EQ(send(pane, MLM_CLEAR), readOnly ? 0 : static_cast<LONG>(n));
            if (!readOnly)
                model.replace(std::min(model.anchor, model.cursor),
                              std::max(model.anchor, model.cursor), {}, true);
            break;
        }
        case 6: // a new capacity, effective from the next change
            model.capacity = 100 + rng() % 900;
            pm::controls::setMleCapacityForTesting(model.capacity);
            break;
        default: { // a selection only
            std::size_t a = anywhere(), c = anywhere();
            sendL(pane, MLM_SETSEL, static_cast<LONG>(a), static_cast<LONG>(c));
            model.anchor = a;
            model.cursor = c;
            break;
        }
        }
        SCOPED_TRACE(step);
        ASSERT_EQ(textOf(pane), model.text);
        ASSERT_EQ(send(pane, MLM_QUERYTEXTLENGTH), static_cast<LONG>(model.text.size()));
        auto starts = lineStarts(model.text);
        ASSERT_EQ(send(pane, MLM_QUERYLINECOUNT), static_cast<LONG>(starts.size()));
        ASSERT_EQ(send(pane, MLM_QUERYSEL, MPFROMSHORT(MLFQS_ANCHORSEL)),
                  static_cast<LONG>(model.anchor));
        ASSERT_EQ(send(pane, MLM_QUERYSEL, MPFROMSHORT(MLFQS_CURSORSEL)),
                  static_cast<LONG>(model.cursor));
        std::size_t line = rng() % starts.size();
        ASSERT_EQ(sendL(pane, MLM_CHARFROMLINE, static_cast<LONG>(line)),
                  static_cast<LONG>(starts[line]));
        auto cursorLine =
            std::upper_bound(starts.begin(), starts.end(), model.cursor) - starts.begin() - 1;
        ASSERT_EQ(sendL(pane, MLM_LINEFROMCHAR, -1), cursorLine);
    }
}

} // namespace
