// Engine threads over POSIX threads: the common thread body, joining, priorities, sleeping and the
// main thread id.
#include "Runtime/Threads/Thread.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <time.h>

#include "Runtime/Log/Log.h"
#include "Runtime/Memory/AllocatorRouter.h"
#include "Runtime/Threads/SanitizerBuild.h"

namespace
{
ThreadID gMainThreadID;

// Gives the calling thread its thread-local temporary allocator; the thread body's first step.
inline void InitializeThreadMemory() { GetAllocatorRouter()->InitializeThreadDefault(); }
// Releases the thread's temporary allocator; the thread body's last step.
inline void CleanupThreadMemory() { GetAllocatorRouter()->CleanupThreadDefault(); }

// Linux keeps thread names of at most 15 bytes plus the terminator.
void ApplyThreadName(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return;
    char shortName[16];
    strncpy(shortName, name, sizeof(shortName) - 1);
    shortName[sizeof(shortName) - 1] = '\0';
    pthread_setname_np(pthread_self(), shortName);
}

struct MainThreadRecorder
{
    MainThreadRecorder() { Thread::InitMainThreadID(); }
};
// The program's loading thread is the main thread.
MainThreadRecorder gMainThreadRecorder;
}

SleepInterval GetSleepInterval(double seconds)
{
    const double whole = std::floor(seconds);
    return SleepInterval{(int64_t)whole, (int64_t)((seconds - whole) * 1000000.0)};
}

Thread::Thread()
    : m_UserData(nullptr), m_EntryPoint(nullptr), m_Running(false), m_ShouldQuit(false), m_Started(false),
      m_Priority(kNormalPriority), m_Name("")
{
}

Thread::~Thread() = default;

void* Thread::ThreadEntry(void* argument)
{
    Thread* thread = static_cast<Thread*>(argument);
    thread->m_Started.wait(false);
    InitializeThreadMemory();
    ApplyThreadName(thread->m_Name);
    void* result = thread->m_EntryPoint(thread->m_UserData);
    // Sequentially consistent store: a thread polling IsRunning sees the entry's writes first.
    thread->m_Running.store(false, std::memory_order_seq_cst);
    CleanupThreadMemory();
    return result;
}

void Thread::Run(EntryFunction entry, void* userData, uint32_t stackSize, int processor)
{
    m_ShouldQuit.store(false, std::memory_order_seq_cst);
    m_UserData = userData;
    m_EntryPoint = entry;
    m_Running.store(true, std::memory_order_seq_cst);
    m_Started.store(false);
    m_Thread.Create(ThreadEntry, this, stackSize, processor, m_Priority);
    m_Started.store(true);
    m_Started.notify_all();
}

void Thread::WaitForExit(bool signalQuit)
{
    if (IsRunning() && signalQuit)
        SignalQuit();

    const bool selfJoin = IsCurrentThread();
    if (selfJoin)
    {
        char message[256];
        snprintf(message, sizeof(message), "***Thread '%s' tried to join itself!***", m_Name);
        ErrorString(message);
    }

    if (m_Thread.HasHandle())
    {
        const int result = m_Thread.Join();
        if (result != 0)
        {
            char message[64];
            snprintf(message, sizeof(message), "Error joining threads: %d", result);
            ErrorString(message);
            // A thread that could not join itself would otherwise never be released once its handle
            // is forgotten; detaching lets the system reclaim it when it ends. (The thread sanitizer
            // forgets a thread after any join attempt and cannot detach it.)
#if !VORNA_THREAD_SANITIZER
            if (selfJoin)
                pthread_detach(pthread_self());
#endif
        }
    }
    m_Running.store(false, std::memory_order_seq_cst);
}

void Thread::SetPriority(int priority)
{
    if (!IsRunning() || priority == m_Priority)
        return;
    m_Priority = priority;
    if (m_Thread.HasHandle())
        m_Thread.UpdatePriority(priority);
}

bool Thread::IsCurrentThread() const
{
    return m_Thread.HasHandle() && pthread_equal(m_Thread.GetHandle(), pthread_self()) != 0;
}

void Thread::Sleep(double seconds)
{
    const SleepInterval interval = GetSleepInterval(seconds);
    timespec request;
    request.tv_sec = (time_t)interval.seconds;
    request.tv_nsec = (long)(interval.microseconds * 1000);
    nanosleep(&request, nullptr);
}

ThreadID Thread::CurrentThreadID() { return pthread_self(); }

bool Thread::EqualsCurrentThreadID(ThreadID thread) { return pthread_equal(thread, pthread_self()) != 0; }

void Thread::InitMainThreadID() { gMainThreadID = pthread_self(); }

ThreadID Thread::GetMainThreadID() { return gMainThreadID; }

bool Thread::CurrentThreadIsMainThread() { return EqualsCurrentThreadID(gMainThreadID); }
