// System.Threading.Timer over one scheduler thread ("Timer Scheduler", attached to the runtime), which
// hands each due callback to the worker pool. The scheduler keeps a normal GC handle to every scheduled
// timer, so a timer runs until it is disposed or has fired its last time, or the runtime shuts down.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <pthread.h>
#include <thread>

#include "mscorlib.Types.gen.h"
#include "scripts/corlib/DelegateBodies.h"
#include "scripts/corlib/Raising.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/Runtime.h"
#include "libzentu/vm/Thread.h"
#include "libzentu/vm/ThreadPool.h"

using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{

using Clock = std::chrono::steady_clock;

struct Scheduled
{
    uint32_t handle; // normal GC handle of the Timer object
    Clock::time_point due;
    int32_t period;
};

class Scheduler
{
public:
    static Scheduler& Get()
    {
        // Never destroyed: its thread runs until the runtime shuts down.
        static Scheduler* scheduler = new Scheduler;
        return *scheduler;
    }

    int64_t NewId()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return ++m_LastId;
    }

    // A due time of -1 unschedules.
    void Change(System_Threading_Timer_t* timer, int32_t dueTime, int32_t period)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        RemoveLocked(timer->m_Id);
        if (dueTime == -1)
            return;
        StartLocked();
        m_Timers[timer->m_Id] = {zentu::vm::ZentuGcHandleNew(reinterpret_cast<ManagedObject*>(timer), false),
                                 Clock::now() + std::chrono::milliseconds(dueTime), period};
        m_Changed.notify_one();
    }

    void Remove(int64_t id)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        RemoveLocked(id);
    }

private:
    void RemoveLocked(int64_t id)
    {
        auto found = m_Timers.find(id);
        if (found == m_Timers.end())
            return;
        zentu::vm::ZentuGcHandleFree(found->second.handle);
        m_Timers.erase(found);
    }

    void StartLocked()
    {
        if (m_Started)
            return;
        m_Started = true;
        m_Running = true;
        zentu::vm::ZentuRuntimeAddShutdownStep([](int32_t timeoutMs) { return Get().Stop(timeoutMs); });
        std::thread([this] { Run(); }).detach();
    }

    // The runtime's shut-down: the thread ends after the callback it is queueing; no timer fires afterwards.
    bool Stop(int32_t timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Stopping = true;
        m_Changed.notify_all();
        return m_Ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !m_Running; });
    }

    void Run()
    {
        pthread_setname_np(pthread_self(), "Timer Scheduler");
        zentu::vm::ManagedThread* self = zentu::vm::ZentuThreadAttach(zentu::vm::ZentuDomainGet());
        zentu::vm::ZentuThreadSetState(self, zentu::vm::kThreadStateBackground);
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;)
        {
            if (m_Stopping)
                break;
            if (m_Timers.empty())
            {
                m_Changed.wait(lock);
                continue;
            }
            auto next = m_Timers.begin();
            for (auto it = m_Timers.begin(); it != m_Timers.end(); ++it)
                if (it->second.due < next->second.due)
                    next = it;
            const Clock::time_point now = Clock::now();
            if (next->second.due > now)
            {
                // A copy: the wait reads the time again after it wakes, when a Dispose or Change made while
                // the lock was free may have removed the entry.
                const Clock::time_point due = next->second.due;
                m_Changed.wait_until(lock, due);
                continue;
            }
            // The timer and its callback stay on this attached thread's stack until queued.
            auto* timer =
                reinterpret_cast<System_Threading_Timer_t*>(zentu::vm::ZentuGcHandleGetTarget(next->second.handle));
            ManagedObject* callback = timer->m_Callback;
            ManagedObject* state = timer->m_State;
            if (next->second.period > 0)
                next->second.due = now + std::chrono::milliseconds(next->second.period);
            else
                RemoveLocked(next->first);
            lock.unlock();
            zentu::vm::ZentuThreadPoolQueueUserWorkItem(callback, state);
            lock.lock();
        }
        lock.unlock();
        zentu::vm::ZentuThreadDetach(self);
        lock.lock();
        m_Running = false;
        m_Ended.notify_all();
    }

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::condition_variable m_Ended;
    bool m_Running = false;
    bool m_Stopping = false;
    std::map<int64_t, Scheduled> m_Timers;
    int64_t m_LastId = 0;
    bool m_Started = false;
};

void CheckTimes(int32_t dueTime, int32_t period)
{
    if (dueTime < -1)
        corlib::RaiseOutOfRange("dueTime", "Number must be either non-negative and less than or equal to "
                                           "Int32.MaxValue or -1.");
    if (period < -1)
        corlib::RaiseOutOfRange("period", "Number must be either non-negative and less than or equal to "
                                          "Int32.MaxValue or -1.");
}

} // namespace

ZENTU_DELEGATE_CTOR(System_Threading_TimerCallback)
void System_Threading_TimerCallback_Invoke_Object(System_Threading_TimerCallback_t* self, ManagedObject* state_,
                                                  const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), state_);
}

void System_Threading_Timer_ctor_System_Threading_TimerCallback_Object_Int32_Int32(
    System_Threading_Timer_t* self, System_Threading_TimerCallback_t* callback_, ManagedObject* state_,
    int32_t dueTime_, int32_t period_, const ZentuMethod*)
{
    if (!callback_)
        corlib::RaiseArgumentNull("callback");
    CheckTimes(dueTime_, period_);
    self->m_Callback = reinterpret_cast<ManagedObject*>(callback_);
    self->m_State = state_;
    self->m_Id = Scheduler::Get().NewId();
    Scheduler::Get().Change(self, dueTime_, period_);
}

bool System_Threading_Timer_Change_Int32_Int32(System_Threading_Timer_t* self, int32_t dueTime_, int32_t period_,
                                               const ZentuMethod*)
{
    if (zentu::gen::NotNull(self)->m_Disposed)
        corlib::Raise(zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System", "ObjectDisposedException",
                                                               "Cannot access a disposed object."));
    CheckTimes(dueTime_, period_);
    Scheduler::Get().Change(self, dueTime_, period_);
    return true;
}

void System_Threading_Timer_Dispose(System_Threading_Timer_t* self, const ZentuMethod*)
{
    if (zentu::gen::NotNull(self)->m_Disposed)
        return;
    self->m_Disposed = true;
    Scheduler::Get().Remove(self->m_Id);
}
