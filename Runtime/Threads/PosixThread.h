// The platform side of an engine thread: the POSIX thread handle and its scheduling priority.
#pragma once

#include <cstdint>
#include <pthread.h>
#include <sched.h>

// The scheduling calls the platform thread makes; tests replace them to watch and steer the priority
// arithmetic, which under the host's default policy has a single priority level.
struct ThreadSchedulingCalls
{
    int (*getSchedParam)(pthread_t thread, int* policy, sched_param* param);
    int (*setSchedParam)(pthread_t thread, int policy, const sched_param* param);
    int (*priorityMinimum)(int policy);
    int (*priorityMaximum)(int policy);
};

// Installs replacement scheduling calls for every platform thread; null restores the system's.
// Call only while no engine thread changes its priority.
void SetThreadSchedulingCalls(const ThreadSchedulingCalls* calls);

// The scheduling priority for an engine priority (0 lowest, 1 below normal, 2 normal, 4 highest):
// the maximum for 4, the creation priority for 2, halfway from the minimum to the creation priority
// (truncated toward zero) for 1, the minimum for every other value.
int ComputeThreadSchedulingPriority(int priority, int creationPriority, int minimum, int maximum);

class PosixThread
{
public:
    PosixThread();

    // Starts `body(argument)` on a new thread; stackSize 0 takes the system default. Records the
    // new thread's scheduling priority and applies `priority` unless it is normal (2).
    // A failed creation leaves no handle.
    void Create(void* (*body)(void*), void* argument, uint32_t stackSize, int processor, int priority);
    // Moves the thread's scheduling priority to the one computed for `priority`.
    void UpdatePriority(int priority);
    // Joins the thread; returns the system's result. The handle is forgotten either way.
    int Join();

    bool HasHandle() const { return m_HasHandle; }
    pthread_t GetHandle() const { return m_Thread; }
    int GetCreationPriority() const { return m_DefaultPriority; }
    int GetProcessor() const { return m_Processor; }

private:
    pthread_t m_Thread;
    bool m_HasHandle;
    // Scheduling priority right after creation.
    int m_DefaultPriority;
    // Requested processor, -1 = any; stored only, the host does not pin threads.
    int m_Processor;
};
