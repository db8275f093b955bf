// The default services of the user authorization record: the pending operation, the dialog's persistent
// pointer, its immediate destruction and its creation go to the engine core and the operations of the
// persistence layer; only the script behaviour's own class comes from the scripting bridge.
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Misc/UserAuthorization.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "Runtime/Persistence/AsyncOperation.h"

namespace
{
constexpr int kScriptBehaviourClassID = 114;

// The completion callback resumes a coroutine waiting on the operation; then the record's reference goes.
void CompleteAndReleaseOperation(AsyncOperation* operation)
{
    operation->InvokeCompletionCallback();
    operation->Release();
}

Object* Dereference(int32_t instanceID) { return PPtrBase::Dereference(instanceID); }

void DestroyDialogImmediate(Object* object) { DestroyObjectImmediate(object, false); }

// The behaviour is found by its script class name through the scripting manager; when it cannot be
// added the failure is logged and the object keeps its Transform.
Object* CreateDialogGameObject()
{
    return &CreateGameObjectWithComponents("", {"Transform", "UserAuthorizationDialog"});
}

MonoBehaviour* QueryScriptBehaviour(Object* object)
{
    if (object == nullptr || !object->IsDerivedFrom(GameObject::kClassID))
        return nullptr;
    Component* component = static_cast<GameObject*>(object)->QueryComponentExactClassID(kScriptBehaviourClassID);
    return component != nullptr ? ScriptBehaviourFromComponent(component) : nullptr;
}
} // namespace

const UserAuthorizationServices& GetDefaultUserAuthorizationServices()
{
    static const UserAuthorizationServices services = {CompleteAndReleaseOperation, Dereference, DestroyDialogImmediate,
                                                       CreateDialogGameObject, QueryScriptBehaviour};
    return services;
}
