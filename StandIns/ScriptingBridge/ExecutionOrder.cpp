// Stand-in for the script execution order of behaviours: every object has order 0.
#include "Runtime/BaseClasses/Object.h"
#include "StandIns/ScriptingBridge/ScriptingBridgeStandInState.h"

namespace ScriptingBridgeStandIn
{
namespace
{
int GetScriptExecutionOrderOfObject(Object*) { return 0; }
} // namespace

void FillExecutionOrder(ScriptingBridge& bridge)
{
    bridge.GetScriptExecutionOrderOfObject = GetScriptExecutionOrderOfObject;
}
} // namespace ScriptingBridgeStandIn
