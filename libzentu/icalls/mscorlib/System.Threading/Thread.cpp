// The thread's culture caches and serialised cultures, and thread abort (not supported).
#include <cstring>
#include <mutex>

#include "libzentu/icalls/mscorlib/Support.h"
#include "libzentu/icalls/mscorlib/System.Threading/Threading.h"
#include "libzentu/os/Sync.h"
#include "libzentu/vm/Thread.h"

namespace zentu::icalls::mscorlib::Threading
{
namespace
{

constexpr const char* kSourceFile = "libzentu/icalls/mscorlib/System.Threading/Thread";
constexpr const char* kAbortReason = "Thread abortion is currently not implemented on ZENTU; it is recommended to "
                                     "use safer mechanisms to terminate threads.";
// One array holds both caches: slots 0-3 for the current culture, 4-7 for the UI culture. The slot
// count must stay twice the group size.
constexpr int32_t kCultureSlots = 8;
constexpr int32_t kGroupSize = 4;

vm::ManagedObject** Slots(vm::ManagedArray* array)
{
    return static_cast<vm::ManagedObject**>(vm::ZentuArrayGetElementAddress(array, sizeof(void*), 0));
}

// Scans the four slots from `first` under the lock, so it cannot see the array while SetCached is
// creating or changing it.
vm::ManagedObject* GetCached(vm::ManagedThread* thread, int32_t first)
{
    std::lock_guard<os::FastMutex> lock(*thread->synchLock);
    vm::ManagedArray* array = thread->cachedCultureInfo;
    if (!array)
        return nullptr;
    for (int32_t i = first; i < first + kGroupSize; ++i)
        if (vm::ManagedObject* culture = Slots(array)[i])
            return culture;
    return nullptr;
}

// Overwrites the first occupied slot of the group, which is the one GetCached would return. In an
// empty group the object goes to the last slot: a first UI culture lands in slot 7, and the next
// one finds slot 7 occupied and replaces it there.
void SetCached(vm::ManagedThread* thread, vm::ManagedObject* culture, int32_t first)
{
    std::lock_guard<os::FastMutex> lock(*thread->synchLock);
    // The array is made on the first store, so threads that never cache a culture carry none. The
    // check sits under the lock so that two callers cannot each create one.
    if (!thread->cachedCultureInfo)
        thread->cachedCultureInfo =
            vm::ZentuArrayNewFromElementClass(vm::ZentuClassFromName(nullptr, "System", "Object"), kCultureSlots);
    vm::ManagedObject** slots = Slots(thread->cachedCultureInfo);
    for (int32_t i = first; i < first + kGroupSize; ++i)
        if (slots[i])
        {
            slots[i] = culture;
            return;
        }
    slots[first + kGroupSize - 1] = culture;
}

// Block and length come in as references on purpose: they are read only after the lock is taken,
// so the pair belongs together. Passed by value, they would be read before locking and could be
// stale by the time of the copy.
vm::ManagedArray* CopyBlock(vm::ManagedThread* thread, uint8_t* const& block, const int32_t& length)
{
    std::lock_guard<os::FastMutex> lock(*thread->synchLock);
    if (!block || length < 0)
        return nullptr;
    // A length of 0 with a block present gives an empty array, not null.
    vm::ManagedArray* bytes =
        vm::ZentuArrayNewFromElementClass(vm::ZentuClassFromName(nullptr, "System", "Byte"), length);
    if (length)
        std::memcpy(vm::ZentuArrayGetElementAddress(bytes, 1, 0), block, static_cast<size_t>(length));
    return bytes;
}

} // namespace

vm::ManagedObject* Thread::GetCachedCurrentCulture(vm::ManagedThread* thread) { return GetCached(thread, 0); }

vm::ManagedObject* Thread::GetCachedCurrentUICulture(vm::ManagedThread* thread)
{
    return GetCached(thread, kGroupSize);
}

void Thread::SetCachedCurrentCulture(vm::ManagedThread* thread, vm::ManagedObject* culture)
{
    SetCached(thread, culture, 0);
}

void Thread::SetCachedCurrentUICulture(vm::ManagedThread* thread, vm::ManagedObject* culture)
{
    SetCached(thread, culture, kGroupSize);
}

vm::ManagedArray* Thread::GetSerializedCurrentCulture(vm::ManagedThread* thread)
{
    return CopyBlock(thread, thread->serializedCultureInfo, thread->serializedCultureInfoLength);
}

vm::ManagedArray* Thread::GetSerializedCurrentUICulture(vm::ManagedThread* thread)
{
    return CopyBlock(thread, thread->serializedUICultureInfo, thread->serializedUICultureInfoLength);
}

void Thread::Abort_internal(vm::ManagedThread*, vm::ManagedObject*)
{
    vm::ZentuRaiseUnsupportedInternalCall(kSourceFile, __LINE__, "Thread", "Abort_internal", kAbortReason);
}

void Thread::ResetAbort_internal()
{
    vm::ZentuRaiseUnsupportedInternalCall(kSourceFile, __LINE__, "Thread", "ResetAbort_internal", kAbortReason);
}

} // namespace zentu::icalls::mscorlib::Threading
