// Natives of VornaEngine.Component's internal calls: its game object and transform, the component search
// of its game object, tags and messages by name. Every call but InternalGetGameObject needs the game
// object and raises when the component has none.
#include "Runtime/GameObjects/Component.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Managers/TagFromManagedString.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ComponentShortcuts.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/ObjectQueries.h"
#include "Runtime/Mono/Bridge/ScriptMessages.h"
#include "Runtime/Transform/Transform.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;

struct System_Type_t;
struct VornaEngine_Component_t;
struct VornaEngine_GameObject_t;
struct VornaEngine_Transform_t;

GameObject& GameObjectOfComponent(Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr)
        RaiseVornaExceptionFormat("The component is not attached to any game object!");
    return *gameObject;
}

ScriptingObjectPtr ComponentShortcutWrapper(GameObject& gameObject, ComponentShortcut shortcut)
{
    struct Search
    {
        int classID;
        bool exact;
    };
    static constexpr Search kSearches[] = {{54, false}, {20, true},   {108, true},  {111, true}, {25, false},
                                           {82, false}, {132, false}, {131, false}, {56, false}};
    const Search& search = kSearches[static_cast<int>(shortcut)];
    return GetOrCreateManagedWrapper(search.exact ? gameObject.QueryComponentExactClassID(search.classID)
                                                  : gameObject.QueryComponentByClassID(search.classID));
}

bool CompareGameObjectTag(GameObject& gameObject, ScriptingObjectPtr tagName)
{
    return TagFromManagedString(tagName) == gameObject.GetTag();
}

namespace
{

ScriptingObjectPtr ComponentObject(void* managed) { return reinterpret_cast<ScriptingObjectPtr>(managed); }
Component& Self(VornaEngine_Component_t* self) { return ScriptingObjectToNativeChecked<Component>(ComponentObject(self)); }
GameObject& Owner(VornaEngine_Component_t* self) { return GameObjectOfComponent(Self(self)); }
VornaEngine_Component_t* Shortcut(VornaEngine_Component_t* self, ComponentShortcut shortcut)
{
    return reinterpret_cast<VornaEngine_Component_t*>(ComponentShortcutWrapper(Owner(self), shortcut));
}

} // namespace

namespace zentu::icall
{

VornaEngine_Transform_t* VornaEngine_Component_InternalGetTransform(VornaEngine_Component_t* self)
{
    return reinterpret_cast<VornaEngine_Transform_t*>(GetOrCreateManagedWrapper(Owner(self).GetTransformPtr()));
}

VornaEngine_GameObject_t* VornaEngine_Component_InternalGetGameObject(VornaEngine_Component_t* self)
{
    return reinterpret_cast<VornaEngine_GameObject_t*>(GetOrCreateManagedWrapper(Self(self).GetGameObjectPtr()));
}

VornaEngine_Component_t* VornaEngine_Component_GetComponent_System_Type(VornaEngine_Component_t* self,
                                                                        System_Type_t* type_)
{
    return reinterpret_cast<VornaEngine_Component_t*>(ScriptingGetComponent(Owner(self), ComponentObject(type_)));
}

ManagedArray* VornaEngine_Component_GetComponents_System_Type(VornaEngine_Component_t* self, System_Type_t* type_)
{
    return ScriptingGetComponents(Owner(self), ComponentObject(type_), false, false, true, false);
}

ManagedArray* VornaEngine_Component_GetComponentsWithCorrectReturnType_System_Type(VornaEngine_Component_t* self,
                                                                                   System_Type_t* type_)
{
    return ScriptingGetComponents(Owner(self), ComponentObject(type_), true, false, true, false);
}

void VornaEngine_Component_GetComponentsForListInternal_System_Type_System_Type_Boolean_Boolean_Object(
    VornaEngine_Component_t* self, System_Type_t* searchType_, System_Type_t* listElementType_, bool recursive_,
    bool includeInactive_, ManagedObject* resultList_)
{
    ScriptingGetComponentsForList(Owner(self), ComponentObject(searchType_), ComponentObject(listElementType_), recursive_,
                                  includeInactive_, false, resultList_);
}

bool VornaEngine_Component_CompareTag_String(VornaEngine_Component_t* self, ManagedString* tag_)
{
    return CompareGameObjectTag(Owner(self), ComponentObject(tag_));
}

// The options change nothing here: a message without a receiver is not reported.
void VornaEngine_Component_SendMessage_String_Object_VornaEngine_SendMessageOptions(VornaEngine_Component_t* self,
                                                                                    ManagedString* methodName_,
                                                                                    ManagedObject* value_, int32_t)
{
    GameObject& gameObject = Owner(self);
    SendScriptMessage(gameObject, ScriptingStringToUTF8(ComponentObject(methodName_)).c_str(), value_);
}

void VornaEngine_Component_BroadcastMessage_String_Object_VornaEngine_SendMessageOptions(VornaEngine_Component_t* self,
                                                                                         ManagedString* methodName_,
                                                                                         ManagedObject* parameter_,
                                                                                         int32_t)
{
    GameObject& gameObject = Owner(self);
    BroadcastScriptMessage(gameObject, ScriptingStringToUTF8(ComponentObject(methodName_)).c_str(), parameter_);
}

VORNA_SHORTCUT_NATIVES(Component)
VornaEngine_Component_t* VornaEngine_Component_get_animation(VornaEngine_Component_t* self)
{
    return Shortcut(self, ComponentShortcut::Animation);
}

} // namespace zentu::icall
