// Pipes, handle duplication and raw handle I/O.
#include "dos_test_support.h"
#include "pattern.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

using qvtest::Pipe;

// Needs an open descriptor: for a closed one fcntl returns -1, which has every bit set, and the
// answer would be true.
bool closeOnExec(HFILE fd) {
    return (::fcntl(static_cast<int>(fd), F_GETFD) & FD_CLOEXEC) != 0;
}

TEST(DosCreatePipe, BothEndsAreCloseOnExec) {
    Pipe p;
    EXPECT_TRUE(closeOnExec(p.read));
    EXPECT_TRUE(closeOnExec(p.write));
}

struct CapacityCase {
    ULONG requested;
    int expected; // the kernel's rounding: whole pages, a power of two of them
    friend std::ostream& operator<<(std::ostream& os, const CapacityCase& c) {
        return os << c.requested << " bytes";
    }
};

class PipeCapacity : public ::testing::TestWithParam<CapacityCase> {};

TEST_P(PipeCapacity, IsTheRequestedSizeAsTheKernelRoundsIt) {
    Pipe p(GetParam().requested);
    ASSERT_NE(p.read, 0u);
    EXPECT_EQ(::fcntl(static_cast<int>(p.write), F_GETPIPE_SZ), GetParam().expected);
}

// With 4096-byte pages, 1 byte rounds up to one page; 100000 bytes need 25 pages, and the next
// power of two is 32, which is 131072 bytes.
INSTANTIATE_TEST_SUITE_P(Sizes, PipeCapacity,
                         ::testing::Values(CapacityCase{4096, 4096}, CapacityCase{1, 4096},
                                           CapacityCase{8192, 8192}, CapacityCase{100000, 131072}));

TEST(DosCreatePipe, RefusesMissingOutputs) {
    HFILE r = 0;
    EXPECT_EQ(DosCreatePipe(&r, nullptr, 4096), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosCreatePipe(nullptr, &r, 4096), ERROR_INVALID_PARAMETER);
}

TEST(HandleIo, BytesPassUntranslated) {
    Pipe p;
    // The literal is split after \x1a because the e that follows is a hex digit and would join the
    // escape. The length is given because the NUL in the middle would end the string early.
    const std::string bytes("a\r\nb\nc\rd\x1a"
                            "e\0f\xff\xfe",
                            14);
    ASSERT_EQ(crt::write(p.write, bytes.data(), bytes.size()), static_cast<int>(bytes.size()));
    p.closeWrite();
    EXPECT_EQ(qvtest::readAll(p.read), bytes);
}

TEST(HandleIo, ReadReturnsWhatIsThereWithoutWaitingForMore) {
    Pipe p;
    ASSERT_EQ(crt::write(p.write, "abc", 3), 3);
    // Room for more than was written, while the write end stays open: a read that insisted on a
    // full buffer would block for good.
    char buf[999];
    EXPECT_EQ(crt::read(p.read, buf, sizeof buf), 3);
}

TEST(HandleIo, ReadGivesZeroAtEndOfFile) {
    Pipe p;
    p.closeWrite();
    char buf[16];
    EXPECT_EQ(crt::read(p.read, buf, sizeof buf), 0);
}

TEST(HandleIo, BadHandlesFailWithEbadf) {
    char buf[16] = {};
    for (HFILE bad : {HFILE(987), HFILE(-1)}) {
        errno = 0;
        EXPECT_EQ(crt::read(bad, buf, sizeof buf), -1);
        EXPECT_EQ(errno, EBADF);
        errno = 0;
        EXPECT_EQ(crt::write(bad, buf, sizeof buf), -1);
        EXPECT_EQ(errno, EBADF);
        // A length of zero does not skip the handle check.
        EXPECT_EQ(crt::read(bad, buf, 0), -1);
        EXPECT_EQ(crt::write(bad, buf, 0), -1);
    }
}

class Dup2 : public ::testing::Test {
protected:
    // A number the tests take to be free. TearDown closes it even after a test that never opened
    // it; close then just fails with EBADF.
    static constexpr HFILE kTarget = 57;
    void TearDown() override { ::close(static_cast<int>(kTarget)); }
};

TEST_F(Dup2, TargetIsThatNumberAndInheritable) {
    Pipe p;
    ASSERT_EQ(crt::dup2(p.write, kTarget), 0);
    EXPECT_FALSE(closeOnExec(kTarget));
    EXPECT_TRUE(closeOnExec(p.write)) << "the source keeps its own flags";
    ASSERT_EQ(crt::write(kTarget, "xy", 2), 2);
    char buf[4];
    EXPECT_EQ(crt::read(p.read, buf, sizeof buf), 2);
}

TEST_F(Dup2, ClosesWhatTheTargetReferredTo) {
    Pipe old;
    Pipe replacement;
    ASSERT_EQ(crt::dup2(old.write, kTarget), 0);
    // Without this the old pipe would keep a second write end, and the read below would block
    // instead of returning 0.
    old.closeWrite();
    ASSERT_EQ(crt::dup2(replacement.write, kTarget), 0);
    // The old pipe's last write end was the target, so its reader sees the end.
    char buf[4];
    EXPECT_EQ(crt::read(old.read, buf, sizeof buf), 0);
}

// POSIX dup2 does nothing when both numbers are equal and so keeps FD_CLOEXEC; crt::dup2 has to
// clear the flag in that case as well.
TEST_F(Dup2, OntoItselfStillClearsCloseOnExec) {
    Pipe p;
    ASSERT_EQ(crt::dup2(p.write, p.write), 0);
    EXPECT_FALSE(closeOnExec(p.write));
}

TEST_F(Dup2, NegativeTargetFailsAndChangesNothing) {
    Pipe p;
    errno = 0;
    EXPECT_EQ(crt::dup2(p.write, static_cast<HFILE>(-1)), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(crt::dup2(p.write, static_cast<HFILE>(-5)), -1);
    EXPECT_EQ(::fcntl(static_cast<int>(kTarget), F_GETFD), -1);
    EXPECT_EQ(crt::write(p.write, "z", 1), 1);
}

TEST(ChildOutput, HundredKilobytesThroughASmallPipeArriveWholeAndInOrder) {
    qvtest::drainChildren();
    constexpr std::size_t kTotal = 100 * 1024;
    // 102400 bytes are 25 times this pipe's capacity, so the child can finish only while someone
    // reads. That is why everything is read before the wait: waiting first would leave both sides
    // stuck.
    Pipe p(4096);
    ASSERT_EQ(::fcntl(static_cast<int>(p.read), F_GETPIPE_SZ), 4096);
    auto l = qvtest::launch(qvtest::helperName(), "write " + std::to_string(kTotal),
                            static_cast<int>(p.write));
    ASSERT_EQ(l.rc, NO_ERROR);
    // The child holds its own copy of the write end; while ours is open, the reader would never
    // see the end.
    p.closeWrite();
    const std::string got = qvtest::readAll(p.read);
    ASSERT_EQ(got.size(), kTotal);
    EXPECT_TRUE(got == qvtest::pattern(kTotal)) << "bytes lost, doubled or reordered";
    int status = -1;
    EXPECT_EQ(crt::wait(&status), static_cast<int>(l.pid));
    EXPECT_EQ(status, 0);
}

} // namespace
