// Waits of the wait-handle objects: interruptible, so a pending interruption ends them.
#include "libzentu/os/Handle.h"

namespace zentu::os
{

bool MutexHandle::Wait()
{
    m_Mutex.Lock(true);
    return true;
}

bool MutexHandle::Wait(int32_t timeoutMs) { return m_Mutex.TryLock(timeoutMs, true); }

bool EventHandle::Wait()
{
    m_Event.Wait(true);
    return true;
}

bool EventHandle::Wait(int32_t timeoutMs) { return m_Event.Wait(timeoutMs, true) != kWaitTimeout; }

} // namespace zentu::os
