// An engine thread: entry function, user data, running and quit flags, priority and name.
// Every engine thread is started through Thread::Run and runs inside Thread::ThreadEntry.
#pragma once

#include <atomic>
#include <cstdint>
#include <pthread.h>

#include "Runtime/Threads/PosixThread.h"

using ThreadID = pthread_t;

enum ThreadPriority : int
{
    kLowPriority = 0,
    kBelowNormalPriority = 1,
    kNormalPriority = 2,
    kHighPriority = 4,
};

// A sleep split into whole seconds (floor) and the rest in whole microseconds (truncated).
struct SleepInterval
{
    int64_t seconds;
    int64_t microseconds;
};
SleepInterval GetSleepInterval(double seconds);

// Owned by whoever starts it. Run, SetPriority and WaitForExit are called by the owning thread;
// IsRunning and IsQuitSignaled may be polled from any thread.
class Thread
{
public:
    using EntryFunction = void* (*)(void* userData);

    Thread();
    // Releases the object only: a running thread must be waited for first.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the thread. stackSize 0 = system default; processor -1 = any (stored only).
    void Run(EntryFunction entry, void* userData, uint32_t stackSize = 0, int processor = -1);
    // Sets quit requested when running and asked, joins the thread and clears running.
    void WaitForExit(bool signalQuit = true);

    // True from Run until the entry function returned (or until WaitForExit).
    bool IsRunning() const { return m_Running.load(std::memory_order_seq_cst); }
    // Entry functions that loop poll this and return when it is set.
    bool IsQuitSignaled() const { return m_ShouldQuit.load(std::memory_order_seq_cst); }
    void SignalQuit() { m_ShouldQuit.store(true, std::memory_order_seq_cst); }

    // Applied only while running and only when it differs from the stored priority.
    void SetPriority(int priority);
    int GetPriority() const { return m_Priority; }

    // The text is not copied and must outlive the thread; the system sees at most 15 bytes of it.
    void SetName(const char* name) { m_Name = name != nullptr ? name : ""; }
    const char* GetName() const { return m_Name; }

    bool IsCurrentThread() const;
    const PosixThread& GetPlatformThread() const { return m_Thread; }

    static void Sleep(double seconds);
    static ThreadID CurrentThreadID();
    static bool EqualsCurrentThreadID(ThreadID thread);
    // Records the calling thread as the main thread; runs from the static initialisers.
    static void InitMainThreadID();
    static ThreadID GetMainThreadID();
    static bool CurrentThreadIsMainThread();

private:
    static void* ThreadEntry(void* thread);

    PosixThread m_Thread;
    void* m_UserData;
    EntryFunction m_EntryPoint;
    std::atomic<bool> m_Running;
    std::atomic<bool> m_ShouldQuit;
    // Set once Run has finished setting up the platform thread; the body waits for it, so it never
    // sees a half-stored handle.
    std::atomic<bool> m_Started;
    int m_Priority;
    const char* m_Name;
};
