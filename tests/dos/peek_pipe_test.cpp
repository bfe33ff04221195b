// DosPeekPipe: what the read end of a pipe holds, looked at or waited for.
#include "dos_test_support.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using qvtest::Pipe;

struct PeekCase {
    const char* what;
    const char* written; // before the peek; nullptr: nothing
    bool writerClosed;
    ULONG state;
    friend std::ostream& operator<<(std::ostream& os, const PeekCase& c) { return os << c.what; }
};

class PeekPipeLook : public ::testing::TestWithParam<PeekCase> {};

TEST_P(PeekPipeLook, ReportsWhatIsThereWithoutWaiting) {
    const PeekCase& c = GetParam();
    Pipe p;
    if (c.written != nullptr) {
        ASSERT_EQ(crt::write(p.write, c.written, 3), 3);
    }
    if (c.writerClosed)
        p.closeWrite();
    ULONG state = 99;
    EXPECT_EQ(DosPeekPipe(p.read, SEM_IMMEDIATE_RETURN, &state), NO_ERROR);
    EXPECT_EQ(state, c.state);
    // A timed wait gives the same answer at once when there is one.
    if (c.state != PIPE_EMPTY) {
        state = 99;
        EXPECT_EQ(DosPeekPipe(p.read, static_cast<ULONG>(qvtest::patienceMs()), &state), NO_ERROR);
        EXPECT_EQ(state, c.state);
    }
}

INSTANTIATE_TEST_SUITE_P(States, PeekPipeLook,
                         ::testing::Values(PeekCase{"empty", nullptr, false, PIPE_EMPTY},
                                           PeekCase{"data", "abc", false, PIPE_DATA},
                                           PeekCase{"data, writer gone", "abc", true, PIPE_DATA},
                                           PeekCase{"writer gone", nullptr, true, PIPE_CLOSED}));

TEST(DosPeekPipe, TimesOutWhenNothingComes) {
    Pipe p;
    constexpr ULONG kTimeoutMs = 50;
    const auto start = std::chrono::steady_clock::now();
    ULONG state = 99;
    EXPECT_EQ(DosPeekPipe(p.read, kTimeoutMs, &state), NO_ERROR);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(state, PIPE_EMPTY);
    EXPECT_GE(waited, std::chrono::milliseconds(kTimeoutMs));
    // Peeking takes nothing: what comes later is all there to read.
    ASSERT_EQ(crt::write(p.write, "xyz", 3), 3);
    char buf[8];
    EXPECT_EQ(crt::read(p.read, buf, sizeof buf), 3);
}

// The other end acts while the peek waits without limit; the wait ends with
// what it did.
TEST(DosPeekPipe, WaitEndsWhenTheWriterActs) {
    struct Case {
        const char* what;
        bool write;
        ULONG state;
    } cases[] = {{"writes", true, PIPE_DATA}, {"closes", false, PIPE_CLOSED}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pipe p;
        std::thread writer([&] {
            if (c.write)
                crt::write(p.write, "a", 1);
            else
                p.closeWrite();
        });
        ULONG state = 99;
        EXPECT_EQ(DosPeekPipe(p.read, SEM_INDEFINITE_WAIT, &state), NO_ERROR);
        writer.join();
        EXPECT_EQ(state, c.state);
    }
}

TEST(DosPeekPipe, RefusesBadArguments) {
    Pipe p;
    ULONG state = 0;
    EXPECT_EQ(DosPeekPipe(p.read, SEM_IMMEDIATE_RETURN, nullptr), ERROR_INVALID_PARAMETER);
    for (HFILE bad : {HFILE(987), HFILE(-1)}) {
        EXPECT_EQ(DosPeekPipe(bad, SEM_IMMEDIATE_RETURN, &state), ERROR_INVALID_HANDLE) << bad;
        EXPECT_EQ(DosPeekPipe(bad, 10, &state), ERROR_INVALID_HANDLE) << bad;
    }
}

} // namespace
