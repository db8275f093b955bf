// The bridge's entries of the runtime's reachability pass (the unused-asset collector's managed roots).
#pragma once

#include "Runtime/BaseClasses/ScriptingBridge.h"

ScriptingLivenessContext* BridgeLivenessBegin(ScriptingClass* filter, int capacityHint, ScriptingLivenessReport report,
                                              void* userData, ScriptingLivenessLockHook beforeLock,
                                              ScriptingLivenessLockHook afterUnlock);
void BridgeLivenessFromStatics(ScriptingLivenessContext* context);
void BridgeLivenessFromRoot(void* managedObject, ScriptingLivenessContext* context);
void BridgeLivenessEnd(ScriptingLivenessContext* context);
