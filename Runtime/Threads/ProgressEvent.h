// An event for waits that used to poll: a waiter sleeps until another thread reports progress or a time
// bound passes, and never misses a report made between its own check and its wait.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// Use: mark = Mark(); check the condition; if it does not hold yet, WaitSince(mark, bound). Any Notify after
// the mark ends the wait at once. Every thread may call every operation.
class ProgressEvent
{
public:
    ProgressEvent() = default;
    ProgressEvent(const ProgressEvent&) = delete;
    ProgressEvent& operator=(const ProgressEvent&) = delete;

    // The number of reports so far.
    uint64_t Mark();
    // Reports progress: wakes every waiter.
    void Notify();
    // Sleeps until a report after `mark`, or until `maxSeconds` have passed. Answers whether a report came.
    bool WaitSince(uint64_t mark, double maxSeconds);

private:
    std::mutex m_Mutex;
    std::condition_variable m_Condition;
    uint64_t m_Generation = 0; // under m_Mutex
};
