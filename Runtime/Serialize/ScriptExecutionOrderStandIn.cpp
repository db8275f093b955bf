// Stand-in for the scripting bridge's script execution order until the script classes exist: every
// behaviour has order 0 unless a test set one for its instance id.
#include <map>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/PostLoadQueue.h"

namespace
{
std::map<int, int>& ExecutionOrders()
{
    static std::map<int, int> orders;
    return orders;
}
}

void SetScriptExecutionOrderStandIn(int instanceID, int order) { ExecutionOrders()[instanceID] = order; }
void ClearScriptExecutionOrderStandIn() { ExecutionOrders().clear(); }

int GetScriptExecutionOrderOfObject(Object* object)
{
    if (object == nullptr || object->GetClassID() != 114)
        return 0;
    auto found = ExecutionOrders().find(object->GetInstanceID());
    return found == ExecutionOrders().end() ? 0 : found->second;
}
