// Stand-in until the scripting bridge defines MonoBehaviour (a Component of ClassID 114, single
// inheritance, so one address): the component itself is handed on as the behaviour pointer.
#include "Runtime/Misc/UserAuthorizationScriptBehaviour.h"

MonoBehaviour* ScriptBehaviourFromComponent(Component* component)
{
    return reinterpret_cast<MonoBehaviour*>(component);
}
