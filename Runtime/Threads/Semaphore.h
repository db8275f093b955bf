// Counting semaphore (created with a count of 0) and the SemaphoreLock built on it.
#pragma once

#include <atomic>
#include <cstdint>
#include <semaphore.h>

// Failures are logged as "Failed to <verb> a semaphore (errno:<code>)\n" and otherwise ignored;
// a failed wait returns as if the semaphore had been signalled.
class Semaphore
{
public:
    Semaphore();  // "open" on failure
    ~Semaphore(); // "close" on failure
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Blocks until signalled; interrupted waits are resumed. "wait on" on failure.
    void WaitForSignal();
    // Signals once. "post to" on failure.
    void Signal();
    // Takes every pending signal without blocking. Empties the semaphore in place, so another thread may
    // keep posting to it meanwhile (destroying and re-creating it would race with that).
    void Drain();

private:
    sem_t m_Semaphore;
    bool m_Created;
};

// Logs the semaphore failure message for a verb ("open", "close", "wait on", "post to") and a code.
void ReportSemaphoreFailure(const char* verb, int code);

// A lock that makes no system call while uncontended: an atomic counter (0 = free) and a semaphore
// that contended lockers wait on. Fair only as far as the semaphore wakes waiters in order.
class SemaphoreLock
{
public:
    SemaphoreLock() : m_Count(0) {}
    SemaphoreLock(const SemaphoreLock&) = delete;
    SemaphoreLock& operator=(const SemaphoreLock&) = delete;

    void Lock()
    {
        if (m_Count.fetch_add(1, std::memory_order_seq_cst) + 1 != 1)
            m_Semaphore.WaitForSignal();
    }
    void Unlock()
    {
        if (m_Count.fetch_sub(1, std::memory_order_seq_cst) - 1 != 0)
            m_Semaphore.Signal();
    }

private:
    std::atomic<int32_t> m_Count;
    Semaphore m_Semaphore;
};
