// OS threads: stack sizes, the finished event and clean-up, naming, foreign threads, thread-local
// values and backtraces.
#include <atomic>
#include <cstring>
#include <pthread.h>
#include <thread>

#include <gtest/gtest.h>

#include "libzentu/os/Thread.h"

using namespace zentu::os;

namespace
{

// Runs threads and checks them from inside and outside. For a thread started by the library,
// RunRecord is the shared state: the test stores the Thread pointer before the start, Routine and
// then Cleanup fill in the rest on the new thread, and the test waits for cleanupRan before
// reading. Threads started by std::thread get a Thread object only on request, and the test that
// detaches one also deletes it. The last two tests cover per-thread values and the order of stack
// walks.
size_t StackSizeOfCallingThread()
{
    // Asks for the attributes of the running thread, so the size is what it really got, not what
    // was requested.
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    size_t size = 0;
    pthread_attr_getstacksize(&attributes, &size);
    // The call above may allocate memory inside the attributes object, which this releases.
    pthread_attr_destroy(&attributes);
    return size;
}

struct RunRecord
{
    std::atomic<size_t> stackSize{0};
    std::atomic<int> stateInRoutine{-1};
    std::atomic<bool> finishedBeforeCleanup{false};
    std::atomic<bool> cleanupOnThread{false};
    // Cleanup stores this last. Once the test sees true, the plain fields written earlier on that
    // thread, such as name, can be read without a race.
    std::atomic<bool> cleanupRan{false};
    pthread_t routineThread{};
    Thread* thread = nullptr;
    char name[32] = {};
};

void Routine(void* p)
{
    auto* record = static_cast<RunRecord*>(p);
    record->stackSize = StackSizeOfCallingThread();
    record->stateInRoutine = record->thread->m_State.load();
    record->routineThread = pthread_self();
    // Linux keeps 15 bytes of a thread name plus the terminator, so the name read back ends at "A
    // thread name l".
    record->thread->SetName("A thread name longer than fifteen bytes");
    pthread_getname_np(pthread_self(), record->name, sizeof record->name);
}

void Cleanup(void* p)
{
    auto* record = static_cast<RunRecord*>(p);
    // A zero time-out asks whether the event is set already, without waiting for it. The test
    // waits on the same event, so neither wait may use up the signal.
    record->finishedBeforeCleanup = record->thread->m_FinishedEvent.Wait(0, false) == kWaitSuccess &&
                                    record->thread->m_State.load() == Thread::kStateFinished;
    // pthread_t is opaque, so identities are compared with pthread_equal.
    record->cleanupOnThread = pthread_equal(pthread_self(), record->routineThread) != 0;
    record->cleanupRan = true;
}

} // namespace

TEST(OsThread, StackSizesFinishedEventAndCleanup)
{
    // A request of 0 selects the default: 0x100000 bytes, which is 1 MiB. A request of 256 KiB is
    // kept as it is.
    struct Case
    {
        size_t requested;
        size_t expected;
    } cases[] = {{256 * 1024, 256 * 1024}, {0, 0x100000}}; // small first: glibc reuses a cached larger stack
    for (const Case& c : cases)
    {
        RunRecord record;
        Thread thread;
        record.thread = &thread;
        thread.SetStackSize(c.requested);
        // Set before the start, since the new thread may finish at any moment afterwards.
        thread.m_CleanupFunction = Cleanup;
        thread.m_CleanupArgument = &record;
        EXPECT_EQ(thread.m_State.load(), Thread::kStateCreated);
        ASSERT_EQ(ZentuOsThreadRun(&thread, Routine, &record), kErrorSuccess);
        ASSERT_EQ(thread.m_FinishedEvent.Wait(2000, false), kWaitSuccess);
        // The finished event is set before the cleanup runs, so waiting for the event alone would
        // let the checks below read a half-filled record.
        for (int i = 0; i < 2000 && !record.cleanupRan; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(record.stackSize.load(), c.expected);
        EXPECT_EQ(record.stateInRoutine.load(), Thread::kStateRunning);
        EXPECT_TRUE(record.finishedBeforeCleanup.load());
        EXPECT_TRUE(record.cleanupOnThread.load());
        EXPECT_STREQ(record.name, "A thread name l");
        // The thread object outlives the thread; wait for it to be gone before destroying it.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(OsThread, NamingAnotherThreadChangesNothingAndCutsAtCharacters)
{
    std::atomic<Thread*> other{nullptr};
    std::atomic<bool> named{false};
    char nameSeen[32] = {};
    std::thread worker(
        [&]
        {
            pthread_setname_np(pthread_self(), "worker");
            other = ZentuOsThreadGetOrCreateCurrent();
            // Keeps the worker alive, and its name untouched by itself, until the other thread has
            // tried to rename it.
            while (!named)
                std::this_thread::yield();
            pthread_getname_np(pthread_self(), nameSeen, sizeof nameSeen);
            // Fourteen ASCII bytes then a two-byte character: the cut drops the whole character.
            other.load()->SetName("abcdefghijklmn\xc3\xa9xyz");
            // Byte 15 would be \xc3 and byte 16 \xa9, so a plain cut at fifteen bytes would leave
            // half a character.
            char cut[32] = {};
            pthread_getname_np(pthread_self(), cut, sizeof cut);
            EXPECT_STREQ(cut, "abcdefghijklmn");
        });
    while (!other)
        std::this_thread::yield();
    // Called from the test thread, so the name the system holds for the worker must stay "worker".
    other.load()->SetName("renamed");
    named = true;
    worker.join();
    EXPECT_STREQ(nameSeen, "worker");
}

TEST(OsThread, ForeignThreadsGetAStateZeroObject)
{
    Thread* seen = nullptr;
    Thread* again = nullptr;
    // Starts non-null, so the null seen later proves that the lookup after detaching returned it.
    Thread* afterDetach = reinterpret_cast<Thread*>(1);
    pthread_t id{};
    std::thread(
        [&]
        {
            // The plain getter creates nothing: it returns null until the next call makes the
            // object.
            EXPECT_EQ(ZentuOsThreadGetCurrent(), nullptr);
            seen = ZentuOsThreadGetOrCreateCurrent();
            again = ZentuOsThreadGetOrCreateCurrent();
            id = pthread_self();
            EXPECT_TRUE(pthread_equal(seen->Id(), id));
            EXPECT_TRUE(pthread_equal(ZentuOsCurrentThreadId(), id));
            ZentuOsThreadDetachCurrent();
            afterDetach = ZentuOsThreadGetCurrent();
        })
        .join();
    EXPECT_EQ(seen, again);
    EXPECT_EQ(seen->m_State.load(), Thread::kStateCreated);
    EXPECT_EQ(seen->GetStackSize(), kDefaultThreadStackSize);
    EXPECT_EQ(afterDetach, nullptr);
    // Detaching cuts the thread's link to the object but does not destroy it, so the reads above
    // are valid and the test frees it.
    delete seen;
}

TEST(ThreadLocal, ValuesArePerThread)
{
    ThreadLocalValue value;
    EXPECT_EQ(value.Get(), nullptr);
    int a = 0;
    EXPECT_EQ(value.Set(&a), kErrorSuccess);
    // Starts as &a so that a null result must come from the new thread's own empty slot.
    void* other = &a;
    std::thread([&] { other = value.Get(); }).join();
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(value.Get(), &a);
}

TEST(Backtrace, OrderAndEarlyStop)
{
    struct Walk
    {
        int visits = 0;
        int limit;
        void* first = nullptr;
        void* last = nullptr;
    };
    // Has no captures, so its state travels through the user pointer.
    auto visit = [](void* address, void* user)
    {
        auto* walk = static_cast<Walk*>(user);
        if (!walk->first)
            walk->first = address;
        walk->last = address;
        // Returning false stops the walk. With limit 1 the first visit gives 1 < 1, which is
        // false; with 1000 the walk normally runs out of frames first.
        return ++walk->visits < walk->limit;
    };
    Walk once{0, 1};
    ZentuOsBacktrace(visit, &once, true);
    EXPECT_EQ(once.visits, 1);

    Walk inner{0, 1000};
    ZentuOsBacktrace(visit, &inner, true);
    Walk outer{0, 1000};
    ZentuOsBacktrace(visit, &outer, false);
    // With more than two frames the two ends are distinct visits, so comparing them below does
    // test the direction.
    ASSERT_GT(inner.visits, 2);
    // Both walks start in this same function, so they must see the same depth.
    EXPECT_EQ(inner.visits, outer.visits);
    EXPECT_EQ(inner.last, outer.first) << "the outermost frame comes first when asked";
}
