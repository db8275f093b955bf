// Monitors on managed objects. The header's monitor word, a record's owner, its entry waiter count and
// its wait list change only by atomic exchange, compare-and-swap or add; the recursion count only by the
// owner. Records are never freed, so a thread holding a stale record pointer still reads a valid record.
//
// Rules kept: the monitor word, a record's owner, its waiter count and wait list change only atomically, the
// recursion count only by the owner; a contended enter sleeps on the record's semaphore; the last exit detaches the
// record and waits (1 ms at a time) until every thread that read the old pointer left before pooling it. Pulse wakes
// the newest waiter only (no pulse-all). An interrupted wait raises ThreadInterruptedException after the lock is
// held again with its recursion.
#include "libzentu/vm/Monitor.h"

#include <atomic>
#include <cstdint>
#include <optional>

#include "libzentu/os/Sync.h"
#include "libzentu/os/Thread.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Thread.h"

// The pool's head is two words wide, and its loads and compare-and-swaps are calls into the compiler's atomic
// library, which the thread sanitizer does not see: under it, the head's release and acquire are announced to it.
#if defined(__SANITIZE_THREAD__)
#define ZENTU_POOL_ANNOUNCES_ORDER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZENTU_POOL_ANNOUNCES_ORDER 1
#endif
#endif
#if defined(ZENTU_POOL_ANNOUNCES_ORDER)
#include <sanitizer/tsan_interface.h>
#endif

namespace zentu::vm
{

struct MonitorWaitRecord
{
    std::atomic<MonitorWaitRecord*> poolLink{nullptr};
    std::atomic<MonitorWaitRecord*> next{nullptr};
    os::Event event{false, false};
    std::atomic<int32_t> inUse{0};
};

// Owner: the owning OS thread's id; 0 attached but unowned; kFree in the pool or being handed back.
struct ZentuMonitor
{
    // Atomic: a pop that lost its race may still read the link of a record another thread pushes again.
    std::atomic<ZentuMonitor*> poolLink{nullptr};
    std::atomic<uintptr_t> owner{~uintptr_t{0}};
    int32_t recursion = 1;
    os::Semaphore entrySemaphore{0, 0x7FFFFFFF};
    std::atomic<int32_t> entryWaiters{0};
    os::Event flushEvent{false, false};
    std::atomic<MonitorWaitRecord*> waitList{nullptr};
};

namespace
{

constexpr uintptr_t kFree = ~uintptr_t{0};

// A lock-free stack; the change counter beside the head makes a popped-and-pushed-back head fail the
// double-width compare-and-swap.
template <typename Record>
class RecordPool
{
public:
    void Push(Record* record)
    {
        Head old = m_Head.load(std::memory_order_acquire);
        Head made;
        do
        {
            record->poolLink.store(old.head, std::memory_order_relaxed);
            made = {record, old.counter + 1};
            AnnounceRelease();
        } while (!m_Head.compare_exchange_weak(old, made, std::memory_order_acq_rel, std::memory_order_acquire));
    }
    Record* Pop()
    {
        Head old = m_Head.load(std::memory_order_acquire);
        Head made;
        do
        {
            AnnounceAcquire();
            if (!old.head)
                return nullptr;
            // Records are never freed: reading a stale head's link is safe, and the counter refuses it.
            made = {old.head->poolLink.load(std::memory_order_relaxed), old.counter + 1};
        } while (!m_Head.compare_exchange_weak(old, made, std::memory_order_acq_rel, std::memory_order_acquire));
        AnnounceAcquire();
        return old.head;
    }

private:
#if defined(ZENTU_POOL_ANNOUNCES_ORDER)
    void AnnounceRelease() { __tsan_release(&m_Head); }
    void AnnounceAcquire() { __tsan_acquire(&m_Head); }
#else
    void AnnounceRelease() {}
    void AnnounceAcquire() {}
#endif
    struct alignas(16) Head
    {
        Record* head;
        uint64_t counter;
    };
    std::atomic<Head> m_Head{Head{nullptr, 0}};
};

RecordPool<ZentuMonitor>& LockPool()
{
    static auto* pool = new RecordPool<ZentuMonitor>();
    return *pool;
}

RecordPool<MonitorWaitRecord>& WaitPool()
{
    static auto* pool = new RecordPool<MonitorWaitRecord>();
    return *pool;
}

uintptr_t Self() { return static_cast<uintptr_t>(os::ZentuOsCurrentThreadId()); }

std::atomic_ref<ZentuMonitor*> MonitorWord(ManagedObject* object)
{
    return std::atomic_ref<ZentuMonitor*>(object->monitor);
}

// Flag 32 (wait-sleep-join) on the calling managed thread, when it is one.
void SetWaiting(bool waiting)
{
    ManagedThread* thread = ZentuThreadCurrent();
    if (!thread || !thread->synchLock)
        return;
    if (waiting)
        ZentuThreadSetState(thread, kThreadStateWaitSleepJoin);
    else
        ZentuThreadClearState(thread, kThreadStateWaitSleepJoin);
}

// Leaves a record seen while it was being detached: lets the detaching thread go on.
void LeaveStaleRecord(ZentuMonitor* m)
{
    m->entryWaiters.fetch_sub(1, std::memory_order_acq_rel);
    SetWaiting(false);
    m->flushEvent.Set();
}

// The owned record, or a SynchronizationLockException with the system's messages.
ZentuMonitor* OwnedRecord(ManagedObject* object)
{
    ZentuMonitor* m = MonitorWord(object).load(std::memory_order_acquire);
    if (!m)
        ZentuRaiseException(ZentuExceptionNewSynchronizationLock("Object is not locked."));
    if (m->owner.load(std::memory_order_acquire) != Self())
        ZentuRaiseException(ZentuExceptionNewSynchronizationLock("Object has not been locked by this thread."));
    return m;
}

// Outcome of trying to enter one attached record.
enum class EnterResult
{
    kEntered,
    kTimedOut,
    kRecordChanged,
};

EnterResult EnterContended(ManagedObject* object, ZentuMonitor* m, uintptr_t self, int32_t timeoutMs)
{
    m->entryWaiters.fetch_add(1, std::memory_order_acq_rel);
    SetWaiting(true);
    try
    {
        while (MonitorWord(object).load(std::memory_order_acquire) == m)
        {
            uintptr_t unowned = 0;
            if (m->owner.compare_exchange_strong(unowned, self, std::memory_order_acq_rel))
            {
                m->entryWaiters.fetch_sub(1, std::memory_order_acq_rel);
                SetWaiting(false);
                return EnterResult::kEntered;
            }
            os::WaitStatus status = m->entrySemaphore.Wait(timeoutMs, true);
            if (status != os::kWaitTimeout)
                continue;
            int32_t previous = m->entryWaiters.fetch_sub(1, std::memory_order_acq_rel);
            SetWaiting(false);
            bool stillAttached = MonitorWord(object).load(std::memory_order_acquire) == m;
            if (previous == 1 && stillAttached)
            {
                unowned = 0;
                if (m->owner.compare_exchange_strong(unowned, self, std::memory_order_acq_rel))
                    return EnterResult::kEntered;
            }
            if (!stillAttached)
                m->flushEvent.Set();
            return EnterResult::kTimedOut;
        }
    }
    catch (...)
    {
        // An interruption: the record stays consistent.
        m->entryWaiters.fetch_sub(1, std::memory_order_acq_rel);
        SetWaiting(false);
        throw;
    }
    LeaveStaleRecord(m);
    return EnterResult::kRecordChanged;
}

} // namespace

void ZentuMonitorEnter(ManagedObject* object) { ZentuMonitorTryEnter(object, -1); }

bool ZentuMonitorTryEnter(ManagedObject* object, int32_t timeoutMs)
{
    uintptr_t self = Self();
    for (;;)
    {
        ZentuMonitor* m = MonitorWord(object).load(std::memory_order_acquire);
        if (!m)
        {
            ZentuMonitor* record = LockPool().Pop();
            if (!record)
                record = new ZentuMonitor();
            record->owner.store(self, std::memory_order_release);
            ZentuMonitor* expected = nullptr;
            if (MonitorWord(object).compare_exchange_strong(expected, record, std::memory_order_acq_rel))
                return true;
            record->owner.store(kFree, std::memory_order_release);
            LockPool().Push(record);
            continue;
        }
        if (m->owner.load(std::memory_order_acquire) == self)
        {
            ++m->recursion;
            return true;
        }
        if (timeoutMs == 0)
            return false;
        switch (EnterContended(object, m, self, timeoutMs))
        {
        case EnterResult::kEntered:
            return true;
        case EnterResult::kTimedOut:
            return false;
        case EnterResult::kRecordChanged:
            break;
        }
    }
}

void ZentuMonitorExit(ManagedObject* object)
{
    ZentuMonitor* m = OwnedRecord(object);
    if (m->recursion - 1 >= 1)
    {
        --m->recursion;
        return;
    }
    if (m->entryWaiters.load(std::memory_order_acquire) != 0)
    {
        m->owner.store(0, std::memory_order_release);
        m->entrySemaphore.Post(1);
        return;
    }
    if (m->waitList.load(std::memory_order_acquire))
    {
        m->owner.store(0, std::memory_order_release);
        return;
    }
    MonitorWord(object).exchange(nullptr, std::memory_order_acq_rel);
    m->flushEvent.Reset();
    // Threads that read the old pointer just before it changed: wake them and wait until they have left,
    // so that none sleeps on the semaphore when the record goes back to its pool.
    while (int32_t waiting = m->entryWaiters.load(std::memory_order_acquire))
    {
        m->entrySemaphore.Post(static_cast<uint32_t>(waiting));
        m->flushEvent.Wait(1, false);
    }
    m->owner.store(kFree, std::memory_order_release);
    LockPool().Push(m);
}

void ZentuMonitorPulse(ManagedObject* object)
{
    ZentuMonitor* m = OwnedRecord(object);
    MonitorWaitRecord* head = m->waitList.load(std::memory_order_acquire);
    if (!head)
        return;
    MonitorWaitRecord* next = head->next.load(std::memory_order_acquire);
    if (m->waitList.compare_exchange_strong(head, next, std::memory_order_acq_rel))
        head->next.store(nullptr, std::memory_order_release);
    head->event.Set();
}

namespace
{

// Takes the record off the wait list when it is still there, then pools it.
void RemoveWaitRecord(ZentuMonitor* m, MonitorWaitRecord* record)
{
    for (bool restart = true; restart;)
    {
        restart = false;
        MonitorWaitRecord* previous = nullptr;
        for (MonitorWaitRecord* current = m->waitList.load(std::memory_order_acquire); current;
             current = current->next.load(std::memory_order_acquire))
        {
            if (current != record)
            {
                previous = current;
                continue;
            }
            MonitorWaitRecord* next = current->next.load(std::memory_order_acquire);
            if (previous)
                previous->next.store(next, std::memory_order_release);
            else if (!m->waitList.compare_exchange_strong(current, next, std::memory_order_acq_rel))
                restart = true;
            break;
        }
    }
    record->next.store(nullptr, std::memory_order_release);
    record->inUse.store(0, std::memory_order_release);
    record->event.Reset();
    WaitPool().Push(record);
}

} // namespace

bool ZentuMonitorWait(ManagedObject* object, int32_t timeoutMs)
{
    ZentuMonitor* m = OwnedRecord(object);
    int32_t recursion = m->recursion;
    m->recursion = 1;
    MonitorWaitRecord* record = nullptr;
    bool timedOut = false;
    std::optional<ZentuExceptionWrapper> kept;
    if (timeoutMs != 0)
    {
        record = WaitPool().Pop();
        if (!record)
            record = new MonitorWaitRecord();
        record->inUse.store(1, std::memory_order_release);
        MonitorWaitRecord* head = m->waitList.load(std::memory_order_acquire);
        do
            record->next.store(head, std::memory_order_release);
        while (!m->waitList.compare_exchange_weak(head, record, std::memory_order_acq_rel, std::memory_order_acquire));
        ZentuMonitorExit(object);
        SetWaiting(true);
        try
        {
            timedOut = record->event.Wait(timeoutMs, true) == os::kWaitTimeout;
        }
        catch (const ZentuExceptionWrapper& raised)
        {
            // Raised once the lock is held again and the recursion count restored.
            kept.emplace(raised);
        }
        SetWaiting(false);
    }
    else
    {
        ZentuMonitorExit(object);
    }
    ZentuMonitorTryEnter(object, -1);
    m = MonitorWord(object).load(std::memory_order_acquire);
    m->recursion = recursion;
    if (record)
        RemoveWaitRecord(m, record);
    if (kept)
        ZentuRaiseException(kept->ex);
    return !timedOut;
}

bool ZentuMonitorIsLocked(ManagedObject* object)
{
    ZentuMonitor* m = MonitorWord(object).load(std::memory_order_acquire);
    if (!m)
        return false;
    uintptr_t owner = m->owner.load(std::memory_order_acquire);
    return owner != 0 && owner != kFree;
}

} // namespace zentu::vm
