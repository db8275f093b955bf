// ProgressEvent: a report between the mark and the wait is never missed; a report from another thread
// ends a wait; without one the wait ends at its bound and says so.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Runtime/Threads/ProgressEvent.h"

TEST(ProgressEvent, ReportAfterTheMarkEndsTheWaitEvenWhenItCameBeforeIt)
{
    ProgressEvent event;
    const uint64_t mark = event.Mark();
    event.Notify();
    EXPECT_NE(event.Mark(), mark);
    // The bound is far longer than any test: returning true proves the early report was kept.
    EXPECT_TRUE(event.WaitSince(mark, 60.0));
}

TEST(ProgressEvent, WithoutAReportTheWaitEndsAtItsBoundAndAnswersFalse)
{
    ProgressEvent event;
    event.Notify();
    const uint64_t mark = event.Mark();
    EXPECT_FALSE(event.WaitSince(mark, 0.001)) << "a report before the mark does not count";
}

TEST(ProgressEvent, AnotherThreadsReportWakesTheWaiter)
{
    ProgressEvent event;
    std::atomic<bool> ready{false};
    const uint64_t mark = event.Mark();
    std::thread reporter(
        [&]
        {
            ready.store(true);
            event.Notify();
        });
    EXPECT_TRUE(event.WaitSince(mark, 60.0));
    EXPECT_TRUE(ready.load());
    reporter.join();
}
