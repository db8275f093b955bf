// The collector interface: the only way the runtime reaches the collector. Also the finalizer thread and
// GC handles. The collector's own header is included only by GarbageCollector.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zentu::vm
{

struct ManagedObject;

void ZentuGcStart();
bool ZentuGcIsStarted();
void ZentuGcCollect();
// A nesting counter: collection is off while it is above 0.
void ZentuGcDisable();
void ZentuGcEnable();
// The stack base comes from the collector, or the hint when it cannot find it. True when registered
// now or already.
bool ZentuGcRegisterThread(void* stackBaseHint);
bool ZentuGcUnregisterThread();
// The slot holds the complement of the object's address; the collector clears it when the object dies.
void ZentuGcAddWeakLink(void** slot, ManagedObject* object);
void ZentuGcRemoveWeakLink(void** slot);
ManagedObject* ZentuGcGetWeakLink(void** slot);
// 0 (conservative scanning) for 30 or more bits.
uintptr_t ZentuGcMakeDescriptor(const uintptr_t* bitmap, size_t bitCount);
// Suspends every registered thread but the caller, holding the allocation lock until the restart.
void ZentuGcStopWorld();
void ZentuGcStartWorld();
// Uncollectable, scanned for pointers, zeroed; the descriptor is ignored.
void* ZentuGcAllocFixed(size_t size, void* descriptor);
void ZentuGcFreeFixed(void* block);
int32_t ZentuGcInvokeFinalizers();
// Both raise ArgumentNullException ("obj") for null.
void ZentuGcRegisterFinalizer(ManagedObject* object);
void ZentuGcSuppressFinalizer(ManagedObject* object);

// Heap allocation by kind, for objects and arrays. Typed: the class pointer at the block start leads the
// collector to its descriptor. Plain blocks are scanned conservatively; pointer-free ones never, and
// come back unzeroed. Null when the heap is exhausted. Each starts the collector first if it has not started.
void* ZentuGcAllocTyped(size_t size, void* klass);
// The same, raising OutOfMemoryException instead of answering null.
void* ZentuGcAllocTypedOrRaise(size_t size, void* klass);
void* ZentuGcAlloc(size_t size);
void* ZentuGcAllocPointerFree(size_t size);
size_t ZentuGcGetHeapSize();
size_t ZentuGcGetCollectionCount();

// Starts the collector if needed, then "GC Finalizer", and waits until it runs.
void ZentuFinalizerThreadStart();
// Set by start-up before the finalizer thread starts: what the finalizer thread attaches to.
void ZentuFinalizerThreadSetDomain(void* domain);

enum ZentuGcHandleKind : int32_t
{
    kGcHandleWeak = 0,
    kGcHandleWeakTrackResurrection = 1,
    kGcHandleNormal = 2,
    kGcHandlePinned = 3,
};

uint32_t ZentuGcHandleNew(ManagedObject* object, bool pinned);
// Kinds 0-3 make a new handle; -1 retargets the given one and returns it; others give 0.
uint32_t ZentuGcHandleGetTargetHandle(ManagedObject* object, uint32_t handle, int32_t kind);
ManagedObject* ZentuGcHandleGetTarget(uint32_t handle);
void ZentuGcHandleFree(uint32_t handle);

} // namespace zentu::vm
