// The parts of the stand-in scripting bridge: each fills its members of the table.
#pragma once

#include "Runtime/Mono/ScriptingBridge.h"

namespace ScriptingBridgeStandIn
{
void FillRuntimeThreads(ScriptingBridge& bridge);
void FillWrappers(ScriptingBridge& bridge);
void FillScripts(ScriptingBridge& bridge);
void FillLiveness(ScriptingBridge& bridge);
void FillLoadedScripts(ScriptingBridge& bridge);
void FillExecutionOrder(ScriptingBridge& bridge);
void FillBehaviours(ScriptingBridge& bridge);
void FillScriptCalls(ScriptingBridge& bridge);
} // namespace ScriptingBridgeStandIn
