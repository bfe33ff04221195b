// Event semaphores on one thread: states, post counts, time-outs, handles.
#include "doscalls.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Gives each test an unnamed semaphore of its own, created unposted. A failed create in SetUp is
// fatal, so googletest skips the test body; TearDown still runs, and the result of its close is
// not checked.
class EventSem : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(DosCreateEventSem(nullptr, &hev_, 0, FALSE), NO_ERROR); }
    void TearDown() override { DosCloseEventSem(hev_); }
    ULONG count() {
        // Starts at a value no test here expects, so a query that writes nothing shows. The check
        // below is an EXPECT because ASSERT cannot be used in a function that returns a value.
        ULONG n = 999;
        EXPECT_EQ(DosQueryEventSem(hev_, &n), NO_ERROR);
        return n;
    }
    HEV hev_ = 0;
};

TEST_F(EventSem, PostsCountUntilResetAndWaitsDoNotConsumeThem) {
    EXPECT_EQ(count(), 0u);
    EXPECT_EQ(DosWaitEventSem(hev_, SEM_IMMEDIATE_RETURN), ERROR_TIMEOUT);
    EXPECT_EQ(DosPostEventSem(hev_), NO_ERROR);
    EXPECT_EQ(DosPostEventSem(hev_), ERROR_ALREADY_POSTED);
    EXPECT_EQ(DosPostEventSem(hev_), ERROR_ALREADY_POSTED);
    EXPECT_EQ(count(), 3u) << "a post to a posted semaphore still counts";
    EXPECT_EQ(DosWaitEventSem(hev_, SEM_IMMEDIATE_RETURN), NO_ERROR);
    // Returns at once only because the semaphore is still posted; with no other thread to post it,
    // an unposted one would block here for good.
    EXPECT_EQ(DosWaitEventSem(hev_, SEM_INDEFINITE_WAIT), NO_ERROR);
    EXPECT_EQ(count(), 3u);

    ULONG posts = 0;
    EXPECT_EQ(DosResetEventSem(hev_, &posts), NO_ERROR);
    EXPECT_EQ(posts, 3u);
    // posts still holds 3 from the first reset, so the 0 below shows that a refused reset writes
    // its output too.
    EXPECT_EQ(DosResetEventSem(hev_, &posts), ERROR_ALREADY_RESET);
    EXPECT_EQ(posts, 0u);
    EXPECT_EQ(DosWaitEventSem(hev_, SEM_IMMEDIATE_RETURN), ERROR_TIMEOUT);
}

TEST_F(EventSem, WaitWithTimeLimitEndsWithTimeout) {
    EXPECT_EQ(DosWaitEventSem(hev_, 20), ERROR_TIMEOUT);
}

TEST_F(EventSem, PostCountHasALimit) {
    // Posts 1 to 65535. The first gives NO_ERROR and the rest ERROR_ALREADY_POSTED, so the loop
    // excludes just the limit code; post 65536 is refused and leaves the count alone.
    for (int i = 0; i < 0xFFFF; ++i)
        ASSERT_NE(DosPostEventSem(hev_), ERROR_TOO_MANY_POSTS) << i;
    EXPECT_EQ(DosPostEventSem(hev_), ERROR_TOO_MANY_POSTS);
    EXPECT_EQ(count(), 0xFFFFu);
}

TEST(EventSemCreate, CreatedPostedIsPosted) {
    HEV hev = 0;
    ASSERT_EQ(DosCreateEventSem(nullptr, &hev, 0, TRUE), NO_ERROR);
    EXPECT_NE(hev, NULLHANDLE);
    EXPECT_EQ(DosWaitEventSem(hev, SEM_IMMEDIATE_RETURN), NO_ERROR);
    EXPECT_EQ(DosPostEventSem(hev), ERROR_ALREADY_POSTED);
    EXPECT_EQ(DosCloseEventSem(hev), NO_ERROR);
}

TEST(EventSemCreate, RefusesNamesAndMissingOutput) {
    HEV hev = 0;
    EXPECT_EQ(DosCreateEventSem("\\SEM32\\QV", &hev, 0, FALSE), ERROR_INVALID_NAME);
    EXPECT_EQ(DosCreateEventSem(nullptr, nullptr, 0, FALSE), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosCreateEventSem(nullptr, &hev, 0x80, FALSE), ERROR_INVALID_PARAMETER);
}

// Every call on a handle that names no open semaphore.
void expectRefused(HEV hev) {
    ULONG n = 0;
    EXPECT_EQ(DosWaitEventSem(hev, SEM_IMMEDIATE_RETURN), ERROR_INVALID_HANDLE) << hev;
    // A bad handle has to be refused before any waiting starts, or this call would never return.
    EXPECT_EQ(DosWaitEventSem(hev, SEM_INDEFINITE_WAIT), ERROR_INVALID_HANDLE) << hev;
    EXPECT_EQ(DosPostEventSem(hev), ERROR_INVALID_HANDLE) << hev;
    EXPECT_EQ(DosResetEventSem(hev, &n), ERROR_INVALID_HANDLE) << hev;
    EXPECT_EQ(DosQueryEventSem(hev, &n), ERROR_INVALID_HANDLE) << hev;
    EXPECT_EQ(DosCloseEventSem(hev), ERROR_INVALID_HANDLE) << hev;
}

TEST(EventSemHandles, MadeUpHandlesAreRefused) {
    HEV live = 0;
    ASSERT_EQ(DosCreateEventSem(nullptr, &live, 0, FALSE), NO_ERROR);
    // The last three are near misses of the live handle: with live = 0x20005 they are 0x30005,
    // 0x20006 and 0x5. The masked one differs from live only if live has a bit set above the low
    // 16.
    for (HEV made : {HEV(0), HEV(1), HEV(12345), HEV(0xFFFFFFFF), HEV(live ^ 0x10000),
                     HEV(live + 1), HEV(live & 0xFFFF)})
        expectRefused(made);
    // expectRefused also posts and closes, so this success shows that none of those closes reached
    // the live semaphore.
    EXPECT_EQ(DosCloseEventSem(live), NO_ERROR);
}

TEST(EventSemHandles, StaleHandleNeverReachesTheSemaphoreThatReusedItsSlot) {
    HEV old = 0;
    ASSERT_EQ(DosCreateEventSem(nullptr, &old, 0, FALSE), NO_ERROR);
    ASSERT_EQ(DosCloseEventSem(old), NO_ERROR);
    expectRefused(old);

    // Enough new ones that the old slot is surely in use again.
    std::vector<HEV> fresh(64);
    for (HEV& h : fresh)
        ASSERT_EQ(DosCreateEventSem(nullptr, &h, 0, FALSE), NO_ERROR);
    expectRefused(old);
    for (HEV h : fresh) {
        EXPECT_NE(h, old);
        ULONG n = 1;
        EXPECT_EQ(DosQueryEventSem(h, &n), NO_ERROR);
        EXPECT_EQ(n, 0u) << "untouched by the stale handle's post";
        EXPECT_EQ(DosCloseEventSem(h), NO_ERROR);
    }
}

} // namespace
