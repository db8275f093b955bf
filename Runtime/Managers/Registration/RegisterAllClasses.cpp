// The built-in class list. Classes of subsystems not built yet are absent: their ClassIDs stay
// unregistered (their manager slots answer -1) until their modules add their thunks here.
#include "Runtime/Managers/Registration/RegisterAllClasses.h"

#include "Runtime/BaseClasses/EngineCallbackLists.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/Component.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/GameObjects/TransformStandIn.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Managers/TagManager.h"

void RegisterAllClasses()
{
    RegisterClass_Object();
    RegisterClass_GameObject();
    RegisterClass_Component();
    RegisterClass_LevelGameManager();
    RegisterClass_Transform();
    RegisterClass_GlobalGameManager();
    RegisterClass_GameManager();
    RegisterClass_EditorExtension();
    RegisterClass_TagManager();
    RegisterClass_NamedObject();
    CallModuleClassRegistrations();
}
