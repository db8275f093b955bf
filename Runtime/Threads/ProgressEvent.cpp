// ProgressEvent: a generation counter under a mutex with a condition variable.
#include "Runtime/Threads/ProgressEvent.h"

#include <chrono>

// Notify raises a counter under the mutex; WaitSince compares it with the value Mark returned
// earlier.
uint64_t ProgressEvent::Mark()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Generation;
}

void ProgressEvent::Notify()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        ++m_Generation;
    }
    m_Condition.notify_all();
}

bool ProgressEvent::WaitSince(uint64_t mark, double maxSeconds)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // The predicate is tested before sleeping too: with mark 3 and generation already 4, this
    // returns true without waiting.
    return m_Condition.wait_for(lock, std::chrono::duration<double>(maxSeconds), [&] { return m_Generation != mark; });
}
