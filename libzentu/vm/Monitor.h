// Monitors: any managed object serves as a recursive lock with wait and pulse. A lock record is attached
// to the object's header while the object is locked or waited on; spare records live in lock-free pools.
#pragma once

#include <cstdint>

namespace zentu::vm
{

struct ManagedObject;

// Time-outs are milliseconds: -1 waits without limit, 0 tries once. Waits are interruptible
// (ThreadInterruptedException). The object must not be null.
void ZentuMonitorEnter(ManagedObject* object);
bool ZentuMonitorTryEnter(ManagedObject* object, int32_t timeoutMs);
// Exit, Pulse and Wait raise SynchronizationLockException when the caller does not own the monitor.
void ZentuMonitorExit(ManagedObject* object);
// Wakes the most recent waiter only.
void ZentuMonitorPulse(ManagedObject* object);
// Releases the monitor fully, waits for a pulse, re-acquires it with the same recursion count. False
// when the time-out expired.
bool ZentuMonitorWait(ManagedObject* object, int32_t timeoutMs);
// True when some thread owns the object's monitor.
bool ZentuMonitorIsLocked(ManagedObject* object);

} // namespace zentu::vm
