// Stand-in services of the user authorization record until asynchronous operations, game objects and
// immediate destruction exist: no dialog game object can be made (so none is ever destroyed or queried)
// and no operation can be pending. Persistent pointers resolve through the object base.
#include "Runtime/Misc/UserAuthorization.h"

#include "Runtime/BaseClasses/Object.h"

namespace
{
void CompleteAndReleaseOperation(AsyncOperation*) {}
Object* Dereference(int32_t instanceID) { return PPtrBase::Dereference(instanceID); }
void DestroyObjectImmediate(Object*) {}
Object* CreateDialogGameObject() { return nullptr; }
MonoBehaviour* QueryScriptBehaviour(Object*) { return nullptr; }
}

const UserAuthorizationServices& GetDefaultUserAuthorizationServices()
{
    static const UserAuthorizationServices services = {CompleteAndReleaseOperation, Dereference,
                                                       DestroyObjectImmediate, CreateDialogGameObject,
                                                       QueryScriptBehaviour};
    return services;
}
