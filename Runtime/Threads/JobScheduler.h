// Runs small independent jobs on a pool of worker threads. A caller opens a job group sized for the
// jobs it will queue, queues them, and waits for the group, running queued jobs of it meanwhile.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Threads/Semaphore.h"

class Thread;

class JobScheduler
{
public:
    using JobFunction = void* (*)(void* userData);

    // workerCount 0 runs every job on the queueing thread. firstProcessor -1 = any; worker i asks for
    // firstProcessor + i otherwise.
    JobScheduler(int workerCount, int groupCount, int firstProcessor);
    // Wakes and joins the workers.
    ~JobScheduler();
    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    // For one batch: OpenGroup, at most jobCount QueueJob calls on the id, then one AwaitGroup, all on
    // the same thread. Returns the group id, or -1 ("JobScheduler: too many job groups") when all
    // groups are in use: the caller then runs its work itself.
    int OpenGroup(int jobCount);
    // Queues a job (runs it at once without workers). `result` may be null; when given it holds the
    // job's result after AwaitGroup. False for a bad group id ("Invalid job group ID").
    bool QueueJob(int group, JobFunction function, void* userData, void** result);
    // Runs this group's remaining jobs on the caller, waits for the ones workers run, frees the group.
    void AwaitGroup(int group);

    int GetWorkerCount() const { return m_ThreadCount; }
    int GetGroupCount() const { return m_GroupCount; }
    // Workers that announced they will sleep; may briefly disagree with the number blocked.
    int GetSleepingWorkerCount() const { return m_ThreadsSleeping.load(); }

private:
    struct JobInfo
    {
        JobFunction function;
        void* userData;
        void** result;
    };
    struct JobGroup;

    static void* WorkerLoop(void* scheduler);
    // Lock-free: claims the next queued job of the group.
    bool TakeJobFromGroup(int group, JobInfo& job);
    // `workerGroup` is the group the worker took its last job from (-1 = none); updated.
    bool FetchNextJob(int& workerGroup, JobInfo& job);
    // Whether some group holds a job queued and not yet taken.
    bool HasQueuedJob() const;
    // Runs the job and drops the group's pending count; true when that made the count 0.
    bool RunJob(int group, const JobInfo& job);
    void AdjustAttachedWorkers(int group, int delta);

    JobGroup* m_Groups;
    int m_GroupCount;
    int m_ThreadCount;
    // Null when there are no workers.
    Thread* m_Threads;
    std::atomic<bool> m_Quit;
    // Guards opening groups, attaching and detaching workers and choosing the active group.
    SemaphoreLock m_Lock;
    // Sleeping workers wait on it.
    Semaphore m_AwakeSemaphore;
    std::atomic<int32_t> m_ThreadsSleeping;
    // The group workers look at first.
    std::atomic<int32_t> m_ActiveGroup;

    friend struct JobSchedulerTestAccess;
};

// Workers for a device: processors minus 1, at most 128, never negative.
int ComputeJobWorkerCount(int processorCount);

// The program's one scheduler: created at engine initialisation with ComputeJobWorkerCount of the
// processor count, 16 groups and any processor; destroyed at engine clean-up.
void CreateJobScheduler();
void DestroyJobScheduler();
// Null before creation and after destruction.
JobScheduler* GetJobScheduler();
