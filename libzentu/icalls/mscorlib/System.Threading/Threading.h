// Natives of the threading classes beyond what the runtime core gives directly: mutexes and events as
// OS wait-handle objects, the thread's culture caches, and thread abort (not supported).
#pragma once

#include <cstdint>

namespace zentu::os
{
class EventHandle;
class MutexHandle;
} // namespace zentu::os

namespace zentu::vm
{
struct ManagedArray;
struct ManagedObject;
struct ManagedString;
struct ManagedThread;
} // namespace zentu::vm

namespace zentu::icalls::mscorlib::Threading
{

struct Mutex
{
    // A new mutex, owned once by the caller when asked; created is set. A name raises the unsupported
    // internal call ("Named mutexes are not supported").
    static os::MutexHandle* CreateMutex_internal(bool initiallyOwned, vm::ManagedString* name, bool* created);
    // Releases once. False when the calling thread does not own it (nothing changes).
    static bool ReleaseMutex_internal(os::MutexHandle* handle);
};

struct NativeEventCalls
{
    // A name raises the unsupported internal call ("Named events are not supported.").
    static os::EventHandle* CreateEvent_internal(bool manualReset, bool initiallySet, vm::ManagedString* name,
                                                 bool* created);
    static bool SetEvent_internal(os::EventHandle* handle);
    static bool ResetEvent_internal(os::EventHandle* handle);
    // Null is ignored.
    static void CloseEvent_internal(os::EventHandle* handle);
};

struct Thread
{
    // The first stored object of slots 0-3 / 4-7; null when none was stored.
    static vm::ManagedObject* GetCachedCurrentCulture(vm::ManagedThread* thread);
    static vm::ManagedObject* GetCachedCurrentUICulture(vm::ManagedThread* thread);
    // Under the thread's lock: replaces the stored object of the group, or fills its last slot.
    static void SetCachedCurrentCulture(vm::ManagedThread* thread, vm::ManagedObject* culture);
    static void SetCachedCurrentUICulture(vm::ManagedThread* thread, vm::ManagedObject* culture);
    // A new byte array copying the stored block; null when there is none.
    static vm::ManagedArray* GetSerializedCurrentCulture(vm::ManagedThread* thread);
    static vm::ManagedArray* GetSerializedCurrentUICulture(vm::ManagedThread* thread);
    [[noreturn]] static void Abort_internal(vm::ManagedThread* thread, vm::ManagedObject* state);
    [[noreturn]] static void ResetAbort_internal();
};

} // namespace zentu::icalls::mscorlib::Threading
