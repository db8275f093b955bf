// POSIX thread creation, joining and priority mapping for engine threads.
#include "Runtime/Threads/PosixThread.h"

#include <atomic>

#include "Runtime/Log/Log.h"

namespace
{
// Starts and joins a POSIX thread and shifts its scheduling priority, reaching the scheduler
// through a replaceable table of calls. Create reads back the priority the new thread began with,
// and UpdatePriority later measures from that value, so it needs a successful Create first.
const ThreadSchedulingCalls kSystemSchedulingCalls = {
    pthread_getschedparam,
    pthread_setschedparam,
    sched_get_priority_min,
    sched_get_priority_max,
};

// Holds only the address, so a replacement table must outlive its use. The release store pairs
// with the acquire load, so a thread that sees a new table also sees its entries.
std::atomic<const ThreadSchedulingCalls*> gSchedulingCalls{&kSystemSchedulingCalls};

const ThreadSchedulingCalls& SchedulingCalls() { return *gSchedulingCalls.load(std::memory_order_acquire); }
}

void SetThreadSchedulingCalls(const ThreadSchedulingCalls* calls)
{
    gSchedulingCalls.store(calls != nullptr ? calls : &kSystemSchedulingCalls, std::memory_order_release);
}

int ComputeThreadSchedulingPriority(int priority, int creationPriority, int minimum, int maximum)
{
    switch (priority)
    {
    case 4:
        return maximum;
    case 2:
        return creationPriority;
    case 1:
        // With minimum 1 and creation priority 50 this gives 1 + 49 / 2 = 25.
        return minimum + (creationPriority - minimum) / 2;
    default:
        return minimum;
    }
}

PosixThread::PosixThread() : m_Thread(), m_HasHandle(false), m_DefaultPriority(0), m_Processor(-1) {}

void PosixThread::Create(void* (*body)(void*), void* argument, uint32_t stackSize, int processor, int priority)
{
    // Cleared first so a failed creation or query leaves 0, not an earlier thread's priority.
    m_DefaultPriority = 0;
    m_Processor = processor;

    pthread_attr_t attributes;
    pthread_attr_t* usedAttributes = nullptr;
    if (stackSize != 0)
    {
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, stackSize);
        usedAttributes = &attributes;
    }
    m_HasHandle = pthread_create(&m_Thread, usedAttributes, body, argument) == 0;
    if (usedAttributes != nullptr)
        pthread_attr_destroy(usedAttributes);
    if (!m_HasHandle)
        return;

    int policy = SCHED_OTHER;
    sched_param param = {};
    if (SchedulingCalls().getSchedParam(m_Thread, &policy, &param) == 0)
        m_DefaultPriority = param.sched_priority;

    // The body may already be running here, so it can execute briefly at its creation priority.
    if (priority != 2)
        UpdatePriority(priority);
}

void PosixThread::UpdatePriority(int priority)
{
    const ThreadSchedulingCalls& calls = SchedulingCalls();
    int policy = SCHED_OTHER;
    sched_param param = {};
    if (calls.getSchedParam(m_Thread, &policy, &param) != 0)
        ErrorString("pthread_getschedparam(m_Thread, &policy, &param)");

    const int minimum = calls.priorityMinimum(policy);
    const int maximum = calls.priorityMaximum(policy);
    const int target = ComputeThreadSchedulingPriority(priority, m_DefaultPriority, minimum, maximum);
    // Where minimum and maximum are both 0, every priority maps to 0 and a thread already at 0
    // stops here.
    if (target == param.sched_priority)
        return;

    param.sched_priority = target;
    if (calls.setSchedParam(m_Thread, policy, &param) != 0)
        ErrorString("pthread_setschedparam(m_Thread, policy, &param)");
}

int PosixThread::Join()
{
    // Blocks until the body returns; its return value is dropped.
    const int result = pthread_join(m_Thread, nullptr);
    m_HasHandle = false;
    return result;
}
