// Job groups, the worker loop and the global job scheduler.
#include "Runtime/Threads/JobScheduler.h"

#include <algorithm>
#include <sched.h>

#include "Platform/Host/SystemInfo.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Threads/Thread.h"

namespace
{
JobScheduler* gJobScheduler = nullptr;
const int kJobArrayStep = 256;
}

struct JobScheduler::JobGroup
{
    // -1 = free; otherwise 1 for the owner's reference plus one per queued job not yet finished.
    std::atomic<int32_t> pending{-1};
    // Workers that took their last job from this group; under the groups lock.
    int32_t attached = 0;
    std::atomic<int32_t> taken{0};
    std::atomic<int32_t> queued{0};
    // Job storage under the DynamicArray label; kept between uses, grown in steps of 256 jobs.
    JobInfo* jobs = nullptr;
    int32_t jobCount = 0;
    int32_t jobCapacity = 0;
    Semaphore done;

    void ResizeJobs(int32_t count)
    {
        if (count > jobCapacity)
        {
            const int32_t capacity = (count + kJobArrayStep - 1) / kJobArrayStep * kJobArrayStep;
            FreeMemory(jobs, VORNA_MEMLABEL(DynamicArray));
            jobs = static_cast<JobInfo*>(AllocateMemory(sizeof(JobInfo) * (size_t)capacity, alignof(JobInfo),
                                                        VORNA_MEMLABEL(DynamicArray), 0, "", __LINE__));
            jobCapacity = capacity;
        }
        jobCount = count;
    }
    ~JobGroup() { FreeMemory(jobs, VORNA_MEMLABEL(DynamicArray)); }
};

int ComputeJobWorkerCount(int processorCount) { return std::clamp(processorCount - 1, 0, 128); }

JobScheduler::JobScheduler(int workerCount, int groupCount, int firstProcessor)
    : m_Groups(nullptr), m_GroupCount(std::max(groupCount, 0)), m_ThreadCount(std::max(workerCount, 0)),
      m_Threads(nullptr), m_Quit(false), m_ThreadsSleeping(0), m_ActiveGroup(0)
{
    m_Groups = new JobGroup[(size_t)m_GroupCount];
    if (m_ThreadCount >= 1)
    {
        m_Threads = new Thread[(size_t)m_ThreadCount];
        for (int i = 0; i < m_ThreadCount; ++i)
        {
            m_Threads[i].SetName("VornaWorker");
            m_Threads[i].Run(WorkerLoop, this, 0, firstProcessor < 0 ? -1 : firstProcessor + i);
        }
    }
}

JobScheduler::~JobScheduler()
{
    if (m_ThreadCount > 0)
    {
        m_Quit.store(true);
        for (int i = 0; i < m_ThreadCount; ++i)
            m_AwakeSemaphore.Signal();
        for (int i = 0; i < m_ThreadCount; ++i)
            m_Threads[i].WaitForExit(true);
        delete[] m_Threads;
    }
    delete[] m_Groups;
}

void* JobScheduler::WorkerLoop(void* argument)
{
    JobScheduler* scheduler = static_cast<JobScheduler*>(argument);
    int workerGroup = -1;
    while (!scheduler->m_Quit.load())
    {
        JobInfo job;
        if (scheduler->FetchNextJob(workerGroup, job))
        {
            if (scheduler->RunJob(workerGroup, job))
                scheduler->m_Groups[workerGroup].done.Signal();
            continue;
        }
        scheduler->m_ThreadsSleeping.fetch_add(1);
        // A job queued after the fetch above but before the count rose found no sleeper to wake, and would wait
        // for the next queue: look once more, and go back to work if a sleeper's count can still be taken back.
        // If a queuer took it first, its signal is on the way and the wait below ends at once.
        if (scheduler->HasQueuedJob())
        {
            int32_t sleeping = scheduler->m_ThreadsSleeping.load();
            bool withdrawn = false;
            while (sleeping > 0 && !withdrawn)
                withdrawn = scheduler->m_ThreadsSleeping.compare_exchange_weak(sleeping, sleeping - 1);
            if (withdrawn)
                continue;
        }
        scheduler->m_AwakeSemaphore.WaitForSignal();
    }
    return nullptr;
}

bool JobScheduler::HasQueuedJob() const
{
    for (int i = 0; i < m_GroupCount; ++i)
        if (m_Groups[i].taken.load() < m_Groups[i].queued.load())
            return true;
    return false;
}

bool JobScheduler::TakeJobFromGroup(int group, JobInfo& job)
{
    JobGroup& g = m_Groups[group];
    int32_t index = g.taken.load();
    while (index < g.queued.load())
    {
        if (g.taken.compare_exchange_weak(index, index + 1))
        {
            job = g.jobs[index];
            return true;
        }
    }
    return false;
}

bool JobScheduler::FetchNextJob(int& workerGroup, JobInfo& job)
{
    if (workerGroup != -1 && workerGroup == m_ActiveGroup.load() && TakeJobFromGroup(workerGroup, job))
        return true;

    m_Lock.Lock();
    if (workerGroup != -1)
        m_Groups[workerGroup].attached -= 1;
    const int start = m_ActiveGroup.load();
    for (int i = 0; i < m_GroupCount; ++i)
    {
        const int group = (start + i) % m_GroupCount;
        if (TakeJobFromGroup(group, job))
        {
            m_Groups[group].attached += 1;
            m_ActiveGroup.store(group);
            workerGroup = group;
            m_Lock.Unlock();
            return true;
        }
    }
    workerGroup = -1;
    m_Lock.Unlock();
    return false;
}

bool JobScheduler::RunJob(int group, const JobInfo& job)
{
    void* result = job.function(job.userData);
    // The sequentially consistent decrement below publishes the job's writes and its result to the
    // owner, whose own decrement or semaphore wait follows it.
    if (job.result != nullptr)
        *job.result = result;
    return m_Groups[group].pending.fetch_sub(1) - 1 == 0;
}

int JobScheduler::OpenGroup(int jobCount)
{
    jobCount = std::max(jobCount, 0);
    // First pass: a free group no worker is attached to; second pass: any free group.
    for (int pass = 0; pass < 2; ++pass)
    {
        m_Lock.Lock();
        for (int i = 0; i < m_GroupCount; ++i)
        {
            JobGroup& g = m_Groups[i];
            if (g.pending.load() != -1 || (pass == 0 && g.attached != 0))
                continue;
            g.pending.store(1);
            // A worker still attached finds nothing left to take and detaches under the lock.
            while (g.attached != 0)
            {
                m_Lock.Unlock();
                sched_yield();
                m_Lock.Lock();
            }
            g.taken.store(0);
            g.queued.store(0);
            g.ResizeJobs(jobCount);
            m_Lock.Unlock();
            return i;
        }
        m_Lock.Unlock();
    }
    ErrorString("JobScheduler: too many job groups");
    return -1;
}

bool JobScheduler::QueueJob(int group, JobFunction function, void* userData, void** result)
{
    if (m_ThreadCount <= 0)
    {
        void* value = function(userData);
        if (result != nullptr)
            *result = value;
        return true;
    }
    if (group < 0 || group >= m_GroupCount)
    {
        ErrorString("Invalid job group ID");
        return false;
    }

    JobGroup& g = m_Groups[group];
    const int32_t index = g.queued.load();
    // More jobs than the group was opened for would be written past its job array: run the extra
    // job on the caller instead.
    if (index >= g.jobCount)
    {
        void* value = function(userData);
        if (result != nullptr)
            *result = value;
        return true;
    }

    g.pending.fetch_add(1);
    g.jobs[index] = JobInfo{function, userData, result};
    g.queued.fetch_add(1);

    const int32_t waiting = g.queued.load() - g.taken.load();
    for (int32_t i = 0; i < waiting; ++i)
    {
        if (m_ThreadsSleeping.load() <= 0)
            break;
        if (m_ThreadsSleeping.fetch_sub(1) - 1 < 0)
        {
            m_ThreadsSleeping.fetch_add(1);
            break;
        }
        m_AwakeSemaphore.Signal();
    }
    return true;
}

void JobScheduler::AwaitGroup(int group)
{
    if (group < 0 || group >= m_GroupCount)
    {
        ErrorString("Invalid job group ID");
        return;
    }

    JobGroup& g = m_Groups[group];
    if (g.pending.fetch_sub(1) - 1 != 0)
    {
        m_ActiveGroup.store(group);
        bool ranLast = false;
        JobInfo job;
        while (TakeJobFromGroup(group, job))
            ranLast = RunJob(group, job);
        // The thread that finishes the last job signals; when that was this thread nobody signals.
        if (!ranLast)
            g.done.WaitForSignal();
    }
    g.pending.fetch_sub(1);
}

void JobScheduler::AdjustAttachedWorkers(int group, int delta)
{
    m_Lock.Lock();
    m_Groups[group].attached += delta;
    m_Lock.Unlock();
}

// Sized by the processors the process may use: workers beyond them only take turns with the main thread.
void CreateJobScheduler() { gJobScheduler = new JobScheduler(ComputeJobWorkerCount(QueryUsableCpuCount()), 16, -1); }

void DestroyJobScheduler()
{
    delete gJobScheduler;
    gJobScheduler = nullptr;
}

JobScheduler* GetJobScheduler() { return gJobScheduler; }
