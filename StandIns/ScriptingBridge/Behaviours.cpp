// Stand-in until the bridge defines MonoBehaviour (a Component of ClassID 114, single inheritance, so one
// address): the component itself is handed on as the behaviour pointer.
#include "StandIns/ScriptingBridge/ScriptingBridgeStandInState.h"

namespace ScriptingBridgeStandIn
{
namespace
{
MonoBehaviour* ScriptBehaviourFromComponent(Component* component)
{
    return reinterpret_cast<MonoBehaviour*>(component);
}
} // namespace

void FillBehaviours(ScriptingBridge& bridge) { bridge.ScriptBehaviourFromComponent = ScriptBehaviourFromComponent; }
} // namespace ScriptingBridgeStandIn
