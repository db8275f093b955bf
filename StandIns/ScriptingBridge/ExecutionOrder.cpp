// Stand-in for the script execution order of behaviours: every behaviour has order 0 unless a test set
// one for its instance id.
#include <map>

#include "Runtime/BaseClasses/Object.h"
#include "StandIns/ScriptingBridge/ScriptingBridgeStandInControl.h"
#include "StandIns/ScriptingBridge/ScriptingBridgeStandInState.h"

namespace ScriptingBridgeStandIn
{
namespace
{
std::map<int, int>& ExecutionOrders()
{
    static std::map<int, int> orders;
    return orders;
}

int GetScriptExecutionOrderOfObject(Object* object)
{
    if (object == nullptr || object->GetClassID() != 114)
        return 0;
    auto found = ExecutionOrders().find(object->GetInstanceID());
    return found == ExecutionOrders().end() ? 0 : found->second;
}
} // namespace

void FillExecutionOrder(ScriptingBridge& bridge)
{
    bridge.GetScriptExecutionOrderOfObject = GetScriptExecutionOrderOfObject;
}
} // namespace ScriptingBridgeStandIn

void SetScriptExecutionOrderStandIn(int instanceID, int order)
{
    ScriptingBridgeStandIn::ExecutionOrders()[instanceID] = order;
}
void ClearScriptExecutionOrderStandIn() { ScriptingBridgeStandIn::ExecutionOrders().clear(); }
