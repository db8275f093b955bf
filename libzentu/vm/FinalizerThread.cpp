// The "GC Finalizer" thread: woken through a semaphore of maximum 1 by the collector's notifier, it runs
// the finalizers the collector has queued; a finalizer's exception is dropped. The runtime's shut-down
// stops it.
//
// Rules kept: finalizers run only on "GC Finalizer", through the class's invoker, or its code directly when it has
// none.
#include <atomic>
#include <cstring>

#include "libzentu/os/Sync.h"
#include "libzentu/os/Thread.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Shutdown.h"
#include "libzentu/vm/Thread.h"

namespace zentu::vm
{
namespace
{

struct FinalizerState
{
    os::Thread thread;
    // Maximum 1: notifications while a wake-up is pending collapse into it.
    os::Semaphore semaphore{0, 1};
    os::Event started{false, false};
    ManagedThread* managedThread = nullptr;
    ZentuDomain* domain = nullptr;
    bool running = false;
    // Set by the runtime's shut-down; the thread ends at its next wake-up.
    std::atomic<bool> stopping{false};
};

FinalizerState& State()
{
    static FinalizerState* state = new FinalizerState();
    return *state;
}

[[maybe_unused]] FinalizerState& gFinalizerStateAtStartup = State();

const ZentuMethod* FindFinalizer(ManagedClass* klass)
{
    for (ManagedClass* c = klass; c; c = c->parent)
    {
        ZentuClassSetupMethods(c);
        for (uint16_t i = 0; i < c->methodCount && c->methods; ++i)
        {
            const ZentuMethod* method = c->methods[i];
            if (method->parametersCount == 0 && method->methodPointer && std::strcmp(method->name, "Finalize") == 0)
                return method;
        }
    }
    return nullptr;
}

void FinalizerThreadBody(void*)
{
    FinalizerState& state = State();
    state.managedThread = ZentuThreadAttach(state.domain);
    state.thread.SetName("GC Finalizer");
    state.started.Set();
    for (;;)
    {
        state.semaphore.Wait(false);
        if (state.stopping.load(std::memory_order_acquire))
            break;
        ZentuGcInvokeFinalizers();
    }
    ZentuThreadDetach(state.managedThread);
}

} // namespace

void ZentuGcNotifyFinalizers()
{
    if (!State().stopping.load(std::memory_order_acquire))
        State().semaphore.Post(1);
}

void ZentuGcRunFinalizer(ManagedObject* object)
{
    const ZentuMethod* finalizer = FindFinalizer(object->klass);
    if (!finalizer)
        return;
    try
    {
        if (finalizer->invoker)
            finalizer->invoker(finalizer, object, nullptr);
        else
            reinterpret_cast<void (*)(ManagedObject*, const ZentuMethod*)>(finalizer->methodPointer)(object, finalizer);
    }
    catch (const ZentuExceptionWrapper&)
    {
        // A finalizer's exception is never reported.
    }
}

void ZentuFinalizerThreadSetDomain(void* domain) { State().domain = static_cast<ZentuDomain*>(domain); }

void ZentuFinalizerThreadStart()
{
    ZentuGcStart();
    FinalizerState& state = State();
    if (state.running)
        return;
    state.running = true;
    state.thread.Run(FinalizerThreadBody, nullptr);
    state.started.Wait(false);
}

bool ZentuFinalizerThreadStop(int32_t timeoutMs)
{
    FinalizerState& state = State();
    if (!state.running)
        return true;
    state.stopping.store(true, std::memory_order_release);
    // A pending wake-up collapses into this one (the semaphore's maximum is 1): either ends the loop.
    state.semaphore.Post(1);
    return state.thread.m_FinishedEvent.Wait(timeoutMs, false) == os::kWaitSuccess;
}

} // namespace zentu::vm
