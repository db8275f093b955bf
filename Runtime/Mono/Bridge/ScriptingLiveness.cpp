// The reachability pass is the runtime's (its public liveness entry points); these four forward to it.
// Until the runtime has them, Begin reports the missing pass once and gives no context, and the others
// accept that null context.
#include "Runtime/Mono/Bridge/ScriptingLiveness.h"

#include "Runtime/Log/Log.h"

ScriptingLivenessContext* BridgeLivenessBegin(ScriptingClass*, int, ScriptingLivenessReport, void*,
                                              ScriptingLivenessLockHook, ScriptingLivenessLockHook)
{
    static bool reported = false;
    if (!reported)
    {
        reported = true;
        ErrorString("scripting runtime: the liveness calculation is not available; managed references are not traced");
    }
    return nullptr;
}

void BridgeLivenessFromStatics(ScriptingLivenessContext*) {}

void BridgeLivenessFromRoot(void*, ScriptingLivenessContext*) {}

void BridgeLivenessEnd(ScriptingLivenessContext*) {}
