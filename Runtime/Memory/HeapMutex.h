// The general heap's recursive mutex: one atomic compare-exchange to take and one exchange to give back
// while uncontended; contended lockers sleep on a futex. While the process has a single thread there is
// nobody to exclude and nothing atomic is done, as glibc's malloc skips its own arena lock then. Any thread
// may lock; the owner may lock again.
#pragma once

#include <atomic>
#include <cstdint>
#include <sys/single_threaded.h>

class HeapMutex
{
public:
    HeapMutex() = default;
    HeapMutex(const HeapMutex&) = delete;
    HeapMutex& operator=(const HeapMutex&) = delete;

    void lock()
    {
        const uintptr_t self = ThreadTag();
        if (m_Owner.load(std::memory_order_relaxed) == self)
        {
            ++m_Depth;
            return;
        }
        // Single-threaded means no other thread exists now, so there is nobody to exclude.
        if (__libc_single_threaded)
        {
            ++m_UnlockedDepth;
            return;
        }
        Take(self);
    }

    // A scoped hold that remembers whether it took anything, so that its release needs no second look at
    // the thread or the process: while the process has a single thread it takes nothing.
    class Hold
    {
    public:
        explicit Hold(HeapMutex& mutex) : m_Mutex(mutex), m_Taken(mutex.Acquire()) {}
        ~Hold()
        {
            if (m_Taken)
                m_Mutex.Release();
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        HeapMutex& m_Mutex;
        const bool m_Taken;
    };

    void unlock()
    {
        // A hold taken while single-threaded is given back as such, even if a thread started meanwhile.
        // The owner test comes first: a thread holding the mutex for real never reads m_UnlockedDepth.
        if (m_Owner.load(std::memory_order_relaxed) != ThreadTag() && m_UnlockedDepth > 0)
        {
            --m_UnlockedDepth;
            return;
        }
        Release();
    }

private:
    // The two halves of a Hold: false when nothing was taken (a single thread); a thread that holds the
    // mutex already takes it again.
    bool Acquire()
    {
        if (__libc_single_threaded)
            return false;
        const uintptr_t self = ThreadTag();
        if (m_Owner.load(std::memory_order_relaxed) == self)
        {
            ++m_Depth;
            return true;
        }
        Take(self);
        return true;
    }
    void Take(uintptr_t self)
    {
        int expected = kFree;
        if (!m_State.compare_exchange_strong(expected, kLocked, std::memory_order_acquire))
            LockContended(expected);
        m_Owner.store(self, std::memory_order_relaxed);
        m_Depth = 1;
    }
    void Release()
    {
        if (--m_Depth != 0)
            return;
        m_Owner.store(0, std::memory_order_relaxed);
        if (m_State.exchange(kFree, std::memory_order_release) == kLockedWithWaiters)
            WakeOne();
    }

    enum
    {
        kFree = 0,
        kLocked = 1,
        kLockedWithWaiters = 2,
    };

    // An address that is unique to the calling thread while it runs, never 0.
    static uintptr_t ThreadTag()
    {
        // Initial-exec: a fixed offset from the thread pointer, no call to find it on every unlock.
        static thread_local char tag __attribute__((tls_model("initial-exec")));
        return reinterpret_cast<uintptr_t>(&tag);
    }
    void LockContended(int seen);
    void WakeOne();

    std::atomic<int> m_State{kFree};
    // The thread holding the mutex, 0 when free. Compared only with the caller's own tag, which it alone
    // can have written.
    std::atomic<uintptr_t> m_Owner{0};
    // Only the owner reads or writes it.
    int m_Depth = 0;
    // Holds taken while the process was single-threaded; only that first thread reads or writes it.
    int m_UnlockedDepth = 0;
};
