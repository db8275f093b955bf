// Attach, set-up and detach of managed threads, the thread list (uncollectable, so attached thread
// objects stay reachable), interruption through user callbacks, and thread-static blocks.
//
// Rules kept: `ManagedThread` is the head of "System.Threading.Thread": the class library declares `m_NativeHandle`
// ... `m_SerializedUICultureInfoLength` first and in that order, and `ZentuThreadInitialize` checks the offsets; the
// serialised culture blocks are freed on detach under the thread's lock. The thread list and the thread-static
// registry share the thread-list mutex; a thread's state and interruption flag change under its own lock.
#include "libzentu/vm/Thread.h"

#include "libzentu/vm/StackTrace.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "libzentu/os/Sync.h"
#include "libzentu/os/Thread.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GarbageCollector.h"

namespace zentu::vm
{
namespace
{

// Keeps the list of attached managed threads and gives each one its thread-static blocks.
// Attaching makes the managed object for the calling OS thread, stores it in thread-local storage
// and appends it to the list; detaching undoes this on the same thread. The list and the block
// sizes are shared under one recursive mutex, so a new index reaches the listed threads and a new
// thread gets the existing indices. ZentuThreadInitialize has to succeed before the first attach,
// which creates its object from the stored class. An interruption sets a flag on the target and
// queues a callback that raises there.
struct ThreadGlobals
{
    os::ThreadLocalValue current;
    // Recursive because ZentuLastErrorInitialize holds it while ZentuThreadAllocStaticData takes
    // it again.
    std::recursive_mutex listMutex;
    // Uncollectable and scanned; grows by doubling from one element.
    ManagedThread** list = nullptr;
    uint32_t listCount = 0;
    uint32_t listCapacity = 0;
    // Block size per thread-static index.
    std::vector<uint32_t> staticSizes;
    ManagedClass* threadClass = nullptr;
    // -1 until ZentuLastErrorInitialize has run, then the thread-static index of a 4-byte block.
    // Atomic because ZentuLastErrorGet reads it without the mutex.
    std::atomic<int32_t> lastErrorIndex{-1};
};

ThreadGlobals& Globals()
{
    // Never deleted, so a thread still running during process exit finds the mutex and the list
    // intact.
    static ThreadGlobals* globals = new ThreadGlobals();
    return *globals;
}

[[maybe_unused]] ThreadGlobals& gThreadGlobalsAtStartup = Globals();

void AppendToList(ManagedThread* thread)
{
    ThreadGlobals& g = Globals();
    std::lock_guard<std::recursive_mutex> lock(g.listMutex);
    if (g.listCount == g.listCapacity)
    {
        // Capacity goes 0, 1, 2, 4, 8: the fifth thread moves the list from 4 slots to 8.
        uint32_t capacity = g.listCapacity ? g.listCapacity * 2 : 1;
        auto** list = static_cast<ManagedThread**>(ZentuGcAllocFixed(capacity * sizeof(ManagedThread*), nullptr));
        if (g.listCount)
            std::memcpy(list, g.list, g.listCount * sizeof(ManagedThread*));
        if (g.list)
            ZentuGcFreeFixed(g.list);
        g.list = list;
        g.listCapacity = capacity;
    }
    g.list[g.listCount++] = thread;
}

void RemoveFromList(ManagedThread* thread)
{
    ThreadGlobals& g = Globals();
    std::lock_guard<std::recursive_mutex> lock(g.listMutex);
    for (uint32_t i = 0; i < g.listCount; ++i)
        if (g.list[i] == thread)
        {
            // With 4 threads and the match at i = 1, two pointers move down and slot 3 is cleared,
            // so the scanned block keeps no stale reference.
            std::memmove(&g.list[i], &g.list[i + 1], (g.listCount - i - 1) * sizeof(ManagedThread*));
            g.list[--g.listCount] = nullptr;
            return;
        }
}

// Under the thread-list mutex.
void AllocateMissingStaticBlocks(ManagedThread* thread)
{
    ThreadGlobals& g = Globals();
    if (!thread->staticData)
    {
        // The slots have to start null, because null marks a block as still missing in the loop
        // below.
        thread->staticData = static_cast<void**>(std::calloc(kThreadStaticDataSlots, sizeof(void*)));
        if (!thread->staticData)
            throw std::bad_alloc();
    }
    // Filled slots are left alone, so the call can be repeated: after a third size is registered
    // only staticData[2] is allocated. The number of sizes must stay within
    // kThreadStaticDataSlots.
    for (size_t i = 0; i < g.staticSizes.size(); ++i)
        if (!thread->staticData[i])
            thread->staticData[i] = ZentuGcAllocFixed(g.staticSizes[i], nullptr);
}

void CheckInterruptApc(void*) { ZentuThreadCheckInterrupt(); }

// False when no field has the name as well as when its offset differs. Offsets count from the
// start of the object, header included.
bool FieldAt(ManagedClass* klass, const char* name, size_t offset)
{
    for (uint16_t i = 0; i < klass->fieldCount; ++i)
        if (std::strcmp(klass->fields[i].name, name) == 0)
            return klass->fields[i].offset == static_cast<int32_t>(offset);
    return false;
}

} // namespace

bool ZentuThreadInitialize()
{
    ThreadGlobals& g = Globals();
    ManagedClass* klass = ZentuClassFromName(nullptr, "System.Threading", "Thread");
    if (!klass)
        return false;
    ZentuClassInit(klass);
    // The class may declare more fields after these, so its instances may be larger than
    // ManagedThread but not smaller.
    if (klass->instanceSize < sizeof(ManagedThread) ||
        !FieldAt(klass, "m_NativeHandle", offsetof(ManagedThread, nativeHandle)) ||
        !FieldAt(klass, "m_SynchLock", offsetof(ManagedThread, synchLock)) ||
        !FieldAt(klass, "m_SerializedCultureInfo", offsetof(ManagedThread, serializedCultureInfo)) ||
        !FieldAt(klass, "m_CurrentAppContext", offsetof(ManagedThread, currentContext)) ||
        !FieldAt(klass, "m_CachedCultureInfo", offsetof(ManagedThread, cachedCultureInfo)) ||
        !FieldAt(klass, "m_SerializedUICultureInfo", offsetof(ManagedThread, serializedUICultureInfo)))
        return false;
    g.threadClass = klass;
    return true;
}

ManagedClass* ZentuThreadGetClass() { return Globals().threadClass; }

ManagedThread* ZentuThreadAttach(ZentuDomain* domain)
{
    // A second attach returns the existing object and registers nothing again.
    if (ManagedThread* current = ZentuThreadCurrent())
        return current;
    // Its address gives the collector a point on this thread's stack. Registration comes before
    // ZentuObjectNew, whose result is at first held by this stack alone.
    int stackBaseHint = 0;
    ZentuGcRegisterThread(&stackBaseHint);
    ZentuStackTraceThreadInit();
    os::Thread* osThread = os::ZentuOsThreadGetOrCreateCurrent();
    auto* thread = reinterpret_cast<ManagedThread*>(ZentuObjectNew(Globals().threadClass));
    thread->nativeHandle = osThread;
    // Set-up may request an interruption, which locks synchLock, so the lock has to exist first.
    ZentuThreadCreateSyncLock(thread);
    ZentuThreadSetup(thread, domain);
    return thread;
}

void ZentuThreadSetup(ManagedThread* thread, ZentuDomain*)
{
    ThreadGlobals& g = Globals();
    g.current.Set(thread);
    AppendToList(thread);
    {
        // A size registered between the append and this lock was already filled in by
        // ZentuThreadAllocStaticData; whatever is still missing is allocated here.
        std::lock_guard<std::recursive_mutex> lock(g.listMutex);
        AllocateMissingStaticBlocks(thread);
    }
    if (thread->name && thread->nativeHandle)
    {
        size_t length = 0;
        while (thread->name[length])
            ++length;
        std::string utf8 = utils::ZentuUtf16ToUtf8(thread->name, length);
        thread->nativeHandle->SetName(utf8.c_str());
    }
    // A request made while nativeHandle was null only set the flag; asking again queues the
    // callback.
    if (thread->interruptionRequested)
        ZentuThreadRequestInterrupt(thread);
}

ManagedThread* ZentuThreadCurrent() { return static_cast<ManagedThread*>(Globals().current.Get()); }

void ZentuThreadCreateSyncLock(ManagedThread* thread) { thread->synchLock = new os::FastMutex(); }

// Has to run on the detaching thread, since the collector, OS and thread-local steps act on the
// caller. The thread-local value is cleared last, so ZentuThreadCurrent still answers during the
// earlier steps.
void ZentuThreadUninitialize(ManagedThread* thread)
{
    ThreadGlobals& g = Globals();
    ZentuStackTraceThreadCleanup();
    ZentuGcUnregisterThread();
    // Once the thread is off the list, ZentuThreadAllocStaticData can add no block to it, so the
    // loop below sees them all.
    RemoveFromList(thread);
    {
        std::lock_guard<std::recursive_mutex> lock(g.listMutex);
        if (thread->staticData)
        {
            for (size_t i = 0; i < g.staticSizes.size(); ++i)
                if (thread->staticData[i])
                    ZentuGcFreeFixed(thread->staticData[i]);
            std::free(thread->staticData);
            thread->staticData = nullptr;
        }
    }
    {
        // Other threads copy these blocks under the thread's lock.
        std::unique_lock<os::FastMutex> lock;
        if (thread->synchLock)
            lock = std::unique_lock<os::FastMutex>(*thread->synchLock);
        std::free(thread->serializedCultureInfo);
        thread->serializedCultureInfo = nullptr;
        std::free(thread->serializedUICultureInfo);
        thread->serializedUICultureInfo = nullptr;
    }
    os::ZentuOsThreadDetachCurrent();
    g.current.Set(nullptr);
}

void ZentuThreadDetach(ManagedThread* thread) { ZentuThreadUninitialize(thread); }

int32_t ZentuThreadGetState(ManagedThread* thread)
{
    std::lock_guard<os::FastMutex> lock(*thread->synchLock);
    return thread->state;
}

// Adds flags and keeps the others: state 4 with flag 32 becomes 36, and clearing 32 later leaves
// 4.
void ZentuThreadSetState(ManagedThread* thread, int32_t flags)
{
    std::lock_guard<os::FastMutex> lock(*thread->synchLock);
    thread->state |= flags;
}

void ZentuThreadClearState(ManagedThread* thread, int32_t flags)
{
    std::lock_guard<os::FastMutex> lock(*thread->synchLock);
    thread->state &= ~flags;
}

void ZentuThreadRequestInterrupt(ManagedThread* thread)
{
    os::Thread* native;
    {
        std::lock_guard<os::FastMutex> lock(*thread->synchLock);
        thread->interruptionRequested = 1;
        native = thread->nativeHandle;
    }
    // Queued outside the thread's lock: the callback runs under the queue's lock and takes the thread's.
    if (native)
        os::ZentuOsThreadQueueUserApc(native, CheckInterruptApc, nullptr);
}

void ZentuThreadCheckInterrupt()
{
    ManagedThread* thread = ZentuThreadCurrent();
    if (!thread)
        return;
    {
        std::lock_guard<os::FastMutex> lock(*thread->synchLock);
        // A thread that is not waiting keeps its request, which stays pending until a check made
        // while the wait flag is set.
        if (!thread->interruptionRequested || !(thread->state & kThreadStateWaitSleepJoin))
            return;
        thread->interruptionRequested = 0;
        thread->state &= ~kThreadStateWaitSleepJoin;
    }
    // Raised after the lock is released and the flag cleared, so one request gives one exception.
    ZentuRaiseException(ZentuExceptionNewThreadInterrupted());
}

// Fills the new slot on each listed thread before unlocking, so those threads can use the index at
// once. With two sizes registered, the next call returns 2.
int32_t ZentuThreadAllocStaticData(uint32_t size)
{
    ThreadGlobals& g = Globals();
    std::lock_guard<std::recursive_mutex> lock(g.listMutex);
    auto index = static_cast<int32_t>(g.staticSizes.size());
    g.staticSizes.push_back(size);
    for (uint32_t i = 0; i < g.listCount; ++i)
        AllocateMissingStaticBlocks(g.list[i]);
    return index;
}

void* ZentuThreadGetStaticData(int32_t index)
{
    ManagedThread* thread = ZentuThreadCurrent();
    // Null for an unattached thread or an index out of range. No lock is taken, as a thread reads
    // its own array.
    if (!thread || !thread->staticData || index < 0 || index >= kThreadStaticDataSlots)
        return nullptr;
    return thread->staticData[index];
}

int32_t ZentuThreadGetAttachedCount()
{
    ThreadGlobals& g = Globals();
    std::lock_guard<std::recursive_mutex> lock(g.listMutex);
    return static_cast<int32_t>(g.listCount);
}

bool ZentuThreadIsAttached(ManagedThread* thread)
{
    ThreadGlobals& g = Globals();
    std::lock_guard<std::recursive_mutex> lock(g.listMutex);
    for (uint32_t i = 0; i < g.listCount; ++i)
        if (g.list[i] == thread)
            return true;
    return false;
}

void ZentuThreadMemoryBarrier() { std::atomic_thread_fence(std::memory_order_seq_cst); }

void ZentuLastErrorInitialize()
{
    ThreadGlobals& g = Globals();
    std::lock_guard<std::recursive_mutex> lock(g.listMutex);
    // The test and the store happen under one hold of the mutex, so repeated or concurrent calls
    // register a single block.
    if (g.lastErrorIndex.load() == -1)
        g.lastErrorIndex.store(ZentuThreadAllocStaticData(4));
}

uint32_t ZentuLastErrorGet()
{
    int32_t index = Globals().lastErrorIndex.load();
    if (index == -1)
        return 0;
    auto* block = static_cast<uint32_t*>(ZentuThreadGetStaticData(index));
    return block ? *block : 0;
}

} // namespace zentu::vm
