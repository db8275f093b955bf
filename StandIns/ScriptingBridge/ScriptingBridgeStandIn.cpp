// The stand-in scripting bridge's table, installed by the executable or test that links it.
#include "StandIns/ScriptingBridge/ScriptingBridgeStandInControl.h"
#include "StandIns/ScriptingBridge/ScriptingBridgeStandInState.h"

namespace
{
ScriptingBridge MakeTable()
{
    // Value-initialised, so a function pointer that no Fill call sets is null rather than
    // indeterminate.
    ScriptingBridge bridge{};
    ScriptingBridgeStandIn::FillRuntimeThreads(bridge);
    ScriptingBridgeStandIn::FillWrappers(bridge);
    ScriptingBridgeStandIn::FillScripts(bridge);
    ScriptingBridgeStandIn::FillLiveness(bridge);
    ScriptingBridgeStandIn::FillLoadedScripts(bridge);
    ScriptingBridgeStandIn::FillExecutionOrder(bridge);
    ScriptingBridgeStandIn::FillBehaviours(bridge);
    ScriptingBridgeStandIn::FillScriptCalls(bridge);
    return bridge;
}
} // namespace

void InstallScriptingBridgeStandIn()
{
    // Built on the first call and kept in static storage, so the address passed on stays valid and
    // repeated installs hand over the same table.
    static const ScriptingBridge table = MakeTable();
    InstallScriptingBridge(&table);
}
