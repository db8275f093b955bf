// The reachability pass is the runtime's liveness calculation; these four forward to its public entry
// points. The engine's "before the lock" hook runs as the world is about to stop, its "after the unlock"
// hook once the world runs again.
#include "Runtime/Mono/Bridge/ScriptingLiveness.h"

#include "libzentu/vm/Api.h"

namespace
{
zentu::vm::ZentuLivenessState* State(ScriptingLivenessContext* context)
{
    return reinterpret_cast<zentu::vm::ZentuLivenessState*>(context);
}
} // namespace

ScriptingLivenessContext* BridgeLivenessBegin(ScriptingClass* filter, int capacityHint, ScriptingLivenessReport report,
                                              void* userData, ScriptingLivenessLockHook beforeLock,
                                              ScriptingLivenessLockHook afterUnlock)
{
    return reinterpret_cast<ScriptingLivenessContext*>(zentu::vm::ZentuApiLivenessBegin(
        reinterpret_cast<zentu::vm::ManagedClass*>(filter), capacityHint, report, userData, afterUnlock, beforeLock));
}

void BridgeLivenessFromStatics(ScriptingLivenessContext* context)
{
    if (context != nullptr)
        zentu::vm::ZentuApiLivenessFromStatics(State(context));
}

void BridgeLivenessFromRoot(void* managedObject, ScriptingLivenessContext* context)
{
    if (context != nullptr && managedObject != nullptr)
        zentu::vm::ZentuApiLivenessFromRoot(static_cast<zentu::vm::ManagedObject*>(managedObject), State(context));
}

void BridgeLivenessEnd(ScriptingLivenessContext* context)
{
    if (context != nullptr)
        zentu::vm::ZentuApiLivenessEnd(State(context));
}
