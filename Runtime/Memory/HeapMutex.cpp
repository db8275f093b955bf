// HeapMutex's contended path: the three-state futex lock (free, locked, locked with waiters).
//
// Rules kept: one compare-exchange and one exchange per uncontended hold, futex sleeps when contended, and nothing
// atomic while the process has a single thread (`std::recursive_mutex` cost several times that per allocation). A
// `Hold` keeps whether it took the mutex, so the single-threaded hold is one flag test each way and no count.
#include "Runtime/Memory/HeapMutex.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
void Futex(std::atomic<int>& word, int operation, int value)
{
    syscall(SYS_futex, reinterpret_cast<int*>(&word), operation, value, nullptr, nullptr, 0);
}
}

void HeapMutex::LockContended(int seen)
{
    // Mark the mutex as having waiters before sleeping, so the holder's unlock wakes one of them.
    if (seen != kLockedWithWaiters)
        seen = m_State.exchange(kLockedWithWaiters, std::memory_order_acquire);
    while (seen != kFree)
    {
        Futex(m_State, FUTEX_WAIT_PRIVATE, kLockedWithWaiters);
        seen = m_State.exchange(kLockedWithWaiters, std::memory_order_acquire);
    }
}

void HeapMutex::WakeOne() { Futex(m_State, FUTEX_WAKE_PRIVATE, 1); }
