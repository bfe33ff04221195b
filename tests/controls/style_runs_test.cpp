// Styled runs over the multi-line edit control's text, against a simple
// model: one style per byte. Random styles set, text replaced anywhere and
// the oldest bytes dropped; the runs always give each byte the style the
// model says, and the pane's text, selection and copies are exactly what an
// unstyled pane given the same edits has.
#include "controls/clipboard_text.h"
#include "controls/mle_capacity.h"
#include "controls/style_runs.h"
#include "controls_fixture.h"
#include "core/window_system.h"

#include <random>
#include <vector>

using namespace ctltest;
using pm::controls::StyledSpan;
using pm::controls::StyleRuns;
using pm::controls::TextStyle;

namespace {

const TextStyle kStyles[] = {
    TextStyle{},
    TextStyle{.color = 0xC00000},
    TextStyle{.color = 0x0000C0, .bold = true},
    TextStyle{.underline = true},
    TextStyle{.background = 0xFFE066},
};

// One style per byte of the text, changed as the runs should be.
struct StyleModel {
    std::vector<TextStyle> bytes;

    void set(std::size_t from, std::size_t to, const TextStyle& s) {
        for (std::size_t i = from; i < to; ++i)
            bytes[i] = s;
    }
    // New text inside a run (the same style on both sides and all the way
    // through what it replaces) takes that style; anywhere else it has none.
    void replaced(std::size_t from, std::size_t to, std::size_t inserted) {
        TextStyle s;
        if (from > 0 && to < bytes.size() && !bytes[from - 1].plain()) {
            bool oneRun = bytes[to] == bytes[from - 1];
            for (std::size_t i = from; i < to && oneRun; ++i)
                oneRun = bytes[i] == bytes[from - 1];
            if (oneRun)
                s = bytes[from - 1];
        }
        bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                    bytes.begin() + static_cast<std::ptrdiff_t>(to));
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(from), inserted, s);
    }
    void droppedFront(std::size_t n) {
        bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // Stretches of one style that is not plain: what the runs must be.
    std::size_t runs() const {
        std::size_t n = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            n += !bytes[i].plain() && (i == 0 || !(bytes[i - 1] == bytes[i]));
        return n;
    }
};

// Why the runs differ from the model, or nothing.
std::string differences(const StyleRuns& runs, const StyleModel& model) {
    const std::size_t size = model.bytes.size();
    for (std::size_t i = 0; i < size; ++i) {
        StyledSpan at = runs.at(i, size);
        if (!(at.style == model.bytes[i]))
            return "byte " + std::to_string(i) + " has another style";
        if (at.from > i || at.to <= i || at.to > size)
            return "the stretch given for byte " + std::to_string(i) + " does not hold it";
    }
    if (runs.count() != model.runs())
        return std::to_string(runs.count()) + " runs where the model has " +
               std::to_string(model.runs()) + " stretches";
    std::size_t covered = 0;
    std::size_t last = 0;
    runs.forEach(0, size, [&](const StyledSpan& s) {
        if (s.from < last || s.to > size || s.from >= s.to)
            covered = SIZE_MAX;
        last = s.to;
        if (covered != SIZE_MAX)
            covered += s.to - s.from;
    });
    std::size_t styled = 0;
    for (const TextStyle& s : model.bytes)
        styled += !s.plain();
    if (covered != styled)
        return "the runs cover " + std::to_string(covered) + " bytes, the model styles " +
               std::to_string(styled);
    return "";
}

TEST(StyleRuns, FollowASimpleModelThroughRandomChanges) {
    std::mt19937 rng(0x57E5);
    StyleRuns runs;
    StyleModel model;
    for (int step = 0; step < 20000; ++step) {
        SCOPED_TRACE(step);
        const std::size_t size = model.bytes.size();
        auto anywhere = [&] { return static_cast<std::size_t>(rng() % (size + 1)); };
        switch (rng() % 6) {
        case 0:
        case 1: { // a style over a range, often at the end where output arrives
            std::size_t a = rng() % 2 ? anywhere() : size - std::min<std::size_t>(size, rng() % 8);
            std::size_t b = std::min(size, a + rng() % 30);
            const TextStyle& s = kStyles[rng() % std::size(kStyles)];
            runs.set(a, b, s);
            model.set(a, b, s);
            break;
        }
        case 2: { // an append
            std::size_t n = rng() % 40;
            runs.replaced(size, size, n);
            model.replaced(size, size, n);
            break;
        }
        case 3: { // a replacement anywhere
            std::size_t a = anywhere(), b = std::min(size, a + rng() % 12);
            std::size_t n = rng() % 3 ? rng() % 10 : 0;
            runs.replaced(a, b, n);
            model.replaced(a, b, n);
            break;
        }
        case 4: // the oldest bytes dropped past a capacity
            if (size > 400) {
                std::size_t n = size - 300 + rng() % 50;
                runs.droppedFront(n);
                model.droppedFront(n);
            }
            break;
        default:
            if (rng() % 50 == 0) {
                runs.replaced(0, size, 0); // all of it gone, as Ctrl+L does
                model.replaced(0, size, 0);
            }
            break;
        }
        ASSERT_EQ(differences(runs, model), "");
    }
}

class MleStylesTest : public ControlsTest {
protected:
    void TearDown() override {
        pm::controls::setMleCapacityForTesting(0);
        ControlsTest::TearDown();
    }
    static std::pair<LONG, LONG> selectionOf(HWND pane) {
        return {send(pane, MLM_QUERYSEL, MPFROMSHORT(MLFQS_ANCHORSEL)),
                send(pane, MLM_QUERYSEL, MPFROMSHORT(MLFQS_CURSORSEL))};
    }
    static std::string copied(HWND pane) {
        pm::controls::copyToClipboard("none");
        send(pane, MLM_COPY);
        return pm::clipboardText().value_or("");
    }
    static TextStyle styleAt(HWND pane, std::size_t pos) {
        MLESTYLE st{};
        WinSendMsg(pane, MLM_QUERYSTYLE, MPFROMLONG(static_cast<ULONG>(pos)), &st);
        TextStyle s;
        if (st.fl & MLSTY_COLOR)
            s.color = st.clrFore;
        if (st.fl & MLSTY_BACKCOLOR)
            s.background = st.clrBack;
        s.bold = (st.fl & MLSTY_BOLD) != 0;
        s.underline = (st.fl & MLSTY_UNDERLINE) != 0;
        return s;
    }
};

// A styled and a plain pane given the same appends, inserts, deletes, cuts
// at the capacity, selections and copies hold the same text all the way;
// the styled one's styles are the model's.
TEST_F(MleStylesTest, StylesNeverChangeTheTextTheSelectionOrACopy) {
    HWND plain = mle(), styled = mle();
    ASSERT_NE(plain, NULLHANDLE);
    ASSERT_NE(styled, NULLHANDLE);
    const std::size_t capacity = 300;
    pm::controls::setMleCapacityForTesting(capacity);
    std::mt19937 rng(0xC010);
    const std::string bits[] = {"% ",   "puts x",        "\n",  "\r\n", "\r",
                                "\xC3", "\xC3\xA9",      "\t",  " ",    "error: no such",
                                "\xFF", "\xE4\xB8\xAD ", "ok\n"};
    auto randomBytes = [&] {
        std::string s;
        for (int n = static_cast<int>(rng() % 5); n >= 0; --n)
            s += bits[rng() % std::size(bits)];
        return s;
    };
    StyleModel model;
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE(step);
        const std::size_t len = model.bytes.size();
        auto anywhere = [&] { return static_cast<std::size_t>(rng() % (len + 1)); };
        // The text's length before anything is dropped, to tell how much was.
        std::size_t full = len;
        switch (rng() % 7) {
        case 0:
        case 1: { // the program's append, as output and echoes come
            std::string s = randomBytes();
            append(plain, s);
            append(styled, s);
            model.replaced(len, len, s.size());
            full += s.size();
            break;
        }
        case 2: { // an insert over a short selection anywhere
            std::size_t a = anywhere();
            std::size_t c = rng() % 2 ? std::min(len, a + rng() % 10) : a - std::min(a, rng() % 10);
            std::string s = randomBytes();
            for (HWND h : {plain, styled}) {
                sendL(h, MLM_SETSEL, static_cast<LONG>(a), static_cast<LONG>(c));
                WinSendMsg(h, MLM_INSERT, MPFROMP(s.data()),
                           MPFROMLONG(static_cast<ULONG>(s.size())));
            }
            model.replaced(std::min(a, c), std::max(a, c), s.size());
            full += s.size() - (std::max(a, c) - std::min(a, c));
            break;
        }
        case 3: { // a delete
            std::size_t from = anywhere(), n = rng() % 15;
            for (HWND h : {plain, styled})
                sendL(h, MLM_DELETE, static_cast<LONG>(from), static_cast<LONG>(n));
            std::size_t to = std::min(len, from + n);
            model.replaced(from, to, 0);
            full -= to - from;
            break;
        }
        case 4:
        case 5: { // a style, mostly over what just came
            std::size_t a = rng() % 3 ? len - std::min<std::size_t>(len, rng() % 20) : anywhere();
            std::size_t n = rng() % 25;
            std::size_t b = std::min(len, a + n);
            const TextStyle& s = kStyles[rng() % std::size(kStyles)];
            MLESTYLE st{static_cast<IPT>(a), static_cast<LONG>(n), 0, 0, 0};
            st.fl = (s.color != TextStyle::kNoColor ? MLSTY_COLOR : 0) |
                    (s.background != TextStyle::kNoColor ? MLSTY_BACKCOLOR : 0) |
                    (s.bold ? MLSTY_BOLD : 0) | (s.underline ? MLSTY_UNDERLINE : 0);
            st.clrFore = s.color & 0xFFFFFF;
            st.clrBack = s.background & 0xFFFFFF;
            ASSERT_TRUE(send(styled, MLM_SETSTYLE, &st));
            model.set(a, b, s);
            break;
        }
        default: { // a selection, and a copy of it
            std::size_t a = anywhere(), c = anywhere();
            for (HWND h : {plain, styled})
                sendL(h, MLM_SETSEL, static_cast<LONG>(a), static_cast<LONG>(c));
            ASSERT_EQ(copied(styled), copied(plain));
            break;
        }
        }
        const std::string text = textOf(plain);
        ASSERT_EQ(textOf(styled), text);
        ASSERT_EQ(selectionOf(styled), selectionOf(plain));
        ASSERT_LE(text.size(), full);
        model.droppedFront(full - text.size());
        ASSERT_EQ(model.bytes.size(), text.size());
        // Every byte now and then, a few of them at each step.
        for (int k = 0; k < (step % 20 == 0 ? static_cast<int>(text.size()) : 10); ++k) {
            std::size_t pos =
                step % 20 == 0 ? static_cast<std::size_t>(k) : rng() % (text.size() + 1);
            if (pos >= text.size())
                continue;
            ASSERT_EQ(styleAt(styled, pos), model.bytes[pos]) << "at " << pos;
        }
    }
}

} // namespace
