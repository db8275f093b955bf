// The job scheduler: inline jobs without workers, group limits and ids, results, the owner running its
// own jobs, attached workers delaying a group's reuse, worker names and shut-down.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "Platform/Host/SystemInfo.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/Thread.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

struct JobSchedulerTestAccess
{
    // Pretends a worker took its last job from the group (delta +1) or left it (-1).
    static void AdjustAttached(JobScheduler& scheduler, int group, int delta)
    {
        scheduler.AdjustAttachedWorkers(group, delta);
    }
};

namespace
{
struct CountedJob
{
    std::atomic<int> runs{0};
    std::atomic<bool> ranOnCaller{false};
    ThreadID caller;
    intptr_t value = 0;
};

void* CountingJob(void* data)
{
    CountedJob* job = static_cast<CountedJob*>(data);
    job->runs.fetch_add(1);
    if (Thread::EqualsCurrentThreadID(job->caller))
        job->ranOnCaller = true;
    return reinterpret_cast<void*>(job->value * 3 + 1);
}

struct Gate
{
    std::atomic<bool> started{false};
    std::atomic<bool> open{false};
    std::atomic<bool> onWorker{false};
    char threadName[16] = {};
};

void* GatedJob(void* data)
{
    Gate* gate = static_cast<Gate*>(data);
    gate->onWorker = !Thread::CurrentThreadIsMainThread();
    pthread_getname_np(pthread_self(), gate->threadName, sizeof(gate->threadName));
    gate->started = true;
    WaitUntil([&] { return gate->open.load(); }, 20.0);
    return nullptr;
}
}

TEST(JobScheduler, WorkerCountIsProcessorsMinusOneUpTo128)
{
    struct Case
    {
        int processors, workers;
    };
    const Case cases[] = {{1, 0}, {2, 1}, {8, 7}, {129, 128}, {512, 128}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ComputeJobWorkerCount(c.processors), c.workers) << c.processors;
}

TEST(JobScheduler, GlobalSchedulerLivesFromCreateToDestroy)
{
    EXPECT_EQ(GetJobScheduler(), nullptr);
    CreateJobScheduler();
    ASSERT_NE(GetJobScheduler(), nullptr);
    EXPECT_EQ(GetJobScheduler()->GetWorkerCount(), ComputeJobWorkerCount(QueryUsableCpuCount()));
    EXPECT_EQ(GetJobScheduler()->GetGroupCount(), 16);
    RunWithin(30.0, [] { DestroyJobScheduler(); });
    EXPECT_EQ(GetJobScheduler(), nullptr);
}

TEST(JobScheduler, WithoutWorkersJobsRunAtOnceOnTheCaller)
{
    JobScheduler scheduler(0, 16, -1);
    const int group = scheduler.OpenGroup(2);
    ASSERT_EQ(group, 0);
    CountedJob job;
    job.caller = Thread::CurrentThreadID();
    job.value = 5;
    void* result = nullptr;
    EXPECT_TRUE(scheduler.QueueJob(group, CountingJob, &job, &result));
    // Ran before the wait, on this thread.
    EXPECT_EQ(job.runs.load(), 1);
    EXPECT_TRUE(job.ranOnCaller.load());
    EXPECT_EQ(result, reinterpret_cast<void*>(16));
    // The group id is not examined without workers.
    EXPECT_TRUE(scheduler.QueueJob(-1, CountingJob, &job, nullptr));
    EXPECT_EQ(job.runs.load(), 2);

    // The wait finds only the owner's reference and frees the group without blocking.
    RunWithin(10.0, [&] { scheduler.AwaitGroup(group); });
    EXPECT_EQ(scheduler.OpenGroup(1), 0);
    scheduler.AwaitGroup(0);
}

TEST(JobScheduler, SeventeenthOpenGroupIsRefused)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("JobScheduler: too many job groups", 2);
    for (int workers : {0, 2})
    {
        JobScheduler scheduler(workers, 16, -1);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(scheduler.OpenGroup(4), i);
        LogCapture capture;
        EXPECT_EQ(scheduler.OpenGroup(4), -1);
        EXPECT_EQ(capture.Text(), LogCapture::FormatEntry("JobScheduler: too many job groups"));
        for (int i = 0; i < 16; ++i)
            scheduler.AwaitGroup(i);
        // All free again.
        EXPECT_EQ(scheduler.OpenGroup(4), 0);
        scheduler.AwaitGroup(0);
    }
}

TEST(JobScheduler, BadGroupIdsAreRejected)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Invalid job group ID", 4);
    JobScheduler scheduler(1, 16, -1);
    CountedJob job;
    for (int id : {-1, 16})
    {
        LogCapture capture;
        EXPECT_FALSE(scheduler.QueueJob(id, CountingJob, &job, nullptr));
        scheduler.AwaitGroup(id);
        const auto lines = capture.Lines();
        ASSERT_EQ(lines.size(), 2u) << id;
        EXPECT_EQ(lines[0].text, LogCapture::FormatEntry("Invalid job group ID"));
        EXPECT_EQ(lines[1].text, LogCapture::FormatEntry("Invalid job group ID"));
    }
    EXPECT_EQ(job.runs.load(), 0);
}

TEST(JobScheduler, EveryJobRunsOnceAndItsResultIsSeenAfterTheWait)
{
    JobScheduler scheduler(3, 16, -1);
    const int kJobs = 700; // past one step of the job array
    for (int round = 0; round < 20; ++round)
    {
        std::vector<CountedJob> jobs(kJobs);
        std::vector<void*> results(kJobs, nullptr);
        const int group = scheduler.OpenGroup(kJobs);
        ASSERT_GE(group, 0);
        for (int i = 0; i < kJobs; ++i)
        {
            jobs[i].caller = Thread::CurrentThreadID();
            jobs[i].value = i + round;
            ASSERT_TRUE(scheduler.QueueJob(group, CountingJob, &jobs[i], &results[i]));
        }
        RunWithin(30.0, [&] { scheduler.AwaitGroup(group); });
        for (int i = 0; i < kJobs; ++i)
        {
            ASSERT_EQ(jobs[i].runs.load(), 1) << i;
            ASSERT_EQ(results[i], reinterpret_cast<void*>((intptr_t)(i + round) * 3 + 1)) << i;
        }
    }
}

TEST(JobScheduler, WorkersAreNamedAndRunJobs)
{
    JobScheduler scheduler(2, 16, -1);
    Gate gate;
    const int group = scheduler.OpenGroup(1);
    ASSERT_TRUE(scheduler.QueueJob(group, GatedJob, &gate, nullptr));
    ASSERT_TRUE(WaitUntil([&] { return gate.started.load(); }));
    EXPECT_TRUE(gate.onWorker.load());
    EXPECT_STREQ(gate.threadName, "VornaWorker");
    gate.open = true;
    RunWithin(30.0, [&] { scheduler.AwaitGroup(group); });
}

TEST(JobScheduler, OwnerRunsItsJobsItselfWhenNoWorkerIsFree)
{
    JobScheduler scheduler(1, 16, -1);
    Gate gate;
    const int busy = scheduler.OpenGroup(1);
    ASSERT_TRUE(scheduler.QueueJob(busy, GatedJob, &gate, nullptr));
    ASSERT_TRUE(WaitUntil([&] { return gate.started.load(); }));

    // The only worker is held by the gate: the owner runs all three and must not wait for a signal
    // that nobody sends.
    CountedJob jobs[3];
    void* results[3] = {};
    const int group = scheduler.OpenGroup(3);
    ASSERT_GE(group, 0);
    ASSERT_NE(group, busy);
    for (int i = 0; i < 3; ++i)
    {
        jobs[i].caller = Thread::CurrentThreadID();
        jobs[i].value = i;
        ASSERT_TRUE(scheduler.QueueJob(group, CountingJob, &jobs[i], &results[i]));
    }
    RunWithin(10.0,
              [&]
              {
                  // The wait runs on a helper thread here; it is the group's only waiter.
                  for (CountedJob& job : jobs)
                      job.caller = Thread::CurrentThreadID();
                  scheduler.AwaitGroup(group);
              });
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(jobs[i].runs.load(), 1);
        EXPECT_TRUE(jobs[i].ranOnCaller.load()) << i;
        EXPECT_EQ(results[i], reinterpret_cast<void*>((intptr_t)i * 3 + 1));
    }

    gate.open = true;
    RunWithin(30.0, [&] { scheduler.AwaitGroup(busy); });
}

TEST(JobScheduler, JobsBeyondTheOpenedCountRunOnTheCaller)
{
    JobScheduler scheduler(1, 16, -1);
    Gate gate;
    const int busy = scheduler.OpenGroup(1);
    ASSERT_TRUE(scheduler.QueueJob(busy, GatedJob, &gate, nullptr));
    ASSERT_TRUE(WaitUntil([&] { return gate.started.load(); }));

    const int group = scheduler.OpenGroup(1);
    CountedJob first, extra;
    first.caller = extra.caller = Thread::CurrentThreadID();
    ASSERT_TRUE(scheduler.QueueJob(group, CountingJob, &first, nullptr));
    EXPECT_EQ(first.runs.load(), 0); // queued
    ASSERT_TRUE(scheduler.QueueJob(group, CountingJob, &extra, nullptr));
    EXPECT_EQ(extra.runs.load(), 1); // no room in the group: ran at once
    EXPECT_TRUE(extra.ranOnCaller.load());
    RunWithin(10.0, [&] { scheduler.AwaitGroup(group); });
    EXPECT_EQ(first.runs.load(), 1);

    gate.open = true;
    RunWithin(30.0, [&] { scheduler.AwaitGroup(busy); });
}

TEST(JobScheduler, GroupWithAnAttachedWorkerIsReusedOnlyAfterItLeaves)
{
    JobScheduler scheduler(0, 2, -1);
    JobSchedulerTestAccess::AdjustAttached(scheduler, 0, +1);
    // First pass: group 0 is free but a worker is still attached, so group 1 is chosen.
    EXPECT_EQ(scheduler.OpenGroup(1), 1);

    // Second pass: group 0 is taken, but only once the worker has left it.
    std::atomic<int> opened{-2};
    BoundedTask opener([&] { opened = scheduler.OpenGroup(1); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(opened.load(), -2);
    JobSchedulerTestAccess::AdjustAttached(scheduler, 0, -1);
    opener.Finish(10.0);
    EXPECT_EQ(opened.load(), 0);
    scheduler.AwaitGroup(0);
    scheduler.AwaitGroup(1);
}

TEST(JobScheduler, DestroyingWakesSleepingWorkersAndJoinsThem)
{
    auto scheduler = std::make_unique<JobScheduler>(4, 16, 0);
    ASSERT_TRUE(WaitUntil([&] { return scheduler->GetSleepingWorkerCount() == 4; }));
    RunWithin(30.0, [&] { scheduler.reset(); });
    EXPECT_EQ(scheduler, nullptr);
}
