// The stops of the runtime's own threads, in the order ZentuRuntimeShutdown (Runtime.h) runs them. Each
// waits at most `timeoutMs` and answers whether its threads ended in time.
#pragma once

#include <cstdint>

namespace zentu::vm
{

// Both pools: queued work is dropped and later work refused; each thread ends after the call it runs.
bool ZentuThreadPoolShutdown(int32_t timeoutMs);
// The "GC Finalizer" thread, after the finalizers it is running; later notifications run nothing.
bool ZentuFinalizerThreadStop(int32_t timeoutMs);

} // namespace zentu::vm
