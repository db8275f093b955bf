// Natives of VornaEngine.GameObject's internal calls: creation and binding from script code, adding
// components by type and by name, the component search, activation, layers, tags, the searches by tag
// and path, messages by name and the shortcuts to the module components.
#include <string>
#include <vector>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/TagFromManagedString.h"
#include "Runtime/Managers/TagRegistry.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ComponentShortcuts.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/MonoBehaviour.h"
#include "Runtime/Mono/Bridge/ObjectQueries.h"
#include "Runtime/Mono/Bridge/ScriptMessages.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Transform/Transform.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;

// Resolves script wrappers to native game objects, hands the work to engine functions and wraps
// what comes back. Instance calls start at Self, while creation works on a wrapper that is not
// bound yet and therefore bypasses it. Results go back through the wrapper helpers, which are also
// given null when an add is refused or a path search finds nothing. Setting a tag and searching by
// tag share one conversion from text to tag number.
struct System_Type_t;
struct VornaEngine_Component_t;
struct VornaEngine_GameObject_t;
struct VornaEngine_Transform_t;

namespace
{

// Only changes the pointer's type; the managed structs are merely declared here, so nothing
// converts between them implicitly.
ScriptingObjectPtr Wrapper(void* managed) { return reinterpret_cast<ScriptingObjectPtr>(managed); }
// The checked conversion yields a reference, so the natives test nothing further. They call it
// first, which puts a bad wrapper ahead of any problem with the other arguments.
GameObject& Self(VornaEngine_GameObject_t* self) { return ScriptingObjectToNativeChecked<GameObject>(Wrapper(self)); }
VornaEngine_Component_t* ComponentWrapper(Component* component)
{
    // component may be null, as after a refused add, so the wrapper lookup has to accept that.
    return reinterpret_cast<VornaEngine_Component_t*>(GetOrCreateManagedWrapper(component));
}
VornaEngine_GameObject_t* GameObjectWrapper(GameObject* gameObject)
{
    return reinterpret_cast<VornaEngine_GameObject_t*>(GetOrCreateManagedWrapper(gameObject));
}
// None of the natives written out below calls this, so look at VORNA_SHORTCUT_NATIVES before
// changing its name or parameters.
VornaEngine_Component_t* Shortcut(VornaEngine_GameObject_t* self, ComponentShortcut shortcut)
{
    return reinterpret_cast<VornaEngine_Component_t*>(ComponentShortcutWrapper(Self(self), shortcut));
}
// A refused component is logged with the reason the engine gives.
VornaEngine_Component_t* Added(GameObject& gameObject, Component* component, const std::string& error)
{
    // A refusal without a reason is not logged. The instance id ties the message to the game
    // object, and the script gets the wrapper of a null component, not an exception from here.
    if (component == nullptr && !error.empty())
        ErrorString(error, gameObject.GetInstanceID());
    return ComponentWrapper(component);
}

} // namespace

namespace zentu::icall
{

void VornaEngine_GameObject_Internal_CreateGameObject_VornaEngine_GameObject_String(VornaEngine_GameObject_t* mono_,
                                                                                    ManagedString* name_)
{
    const std::string name = ScriptingStringToUTF8(Wrapper(name_));
    // A null name is passed on as null and not as "", so creation can tell a missing name from an
    // empty one. name must outlive this call because only its characters are passed.
    GameObject& gameObject = CreateGameObjectWithTransform(name_ != nullptr ? name.c_str() : nullptr);
    // mono_ is the managed object under construction. It is tied to the native object only here,
    // so Self could not resolve it earlier in this call.
    BindManagedWrapper(gameObject, Wrapper(mono_));
}

VornaEngine_Component_t*
VornaEngine_GameObject_Internal_AddComponentWithType_System_Type(VornaEngine_GameObject_t* self,
                                                                 System_Type_t* componentType_)
{
    GameObject& gameObject = Self(self);
    // The type is checked for null before its class is looked up.
    ScriptingClassRecord klass = ScriptingClassFromSystemType(ScriptingCheckArgumentNotNull(Wrapper(componentType_)));
    // Splits engine classes from script classes: kind 0 carries a class id, and any other kind is
    // added as a MonoBehaviour.
    const ComponentSearchType search = ResolveComponentSearchType(klass);
    std::string error;
    // For an engine class with id 100 the call is AddComponent(gameObject, 100, nullptr, &error).
    // For a script the id is that of MonoBehaviour, and klass tells which script to attach.
    Component* component = search.kind == 0 ? AddComponent(gameObject, search.classID, nullptr, &error)
                                            : AddComponent(gameObject, MonoBehaviour::kClassID,
                                                           reinterpret_cast<ScriptingClass*>(klass), &error);
    return Added(gameObject, component, error);
}

VornaEngine_Component_t* VornaEngine_GameObject_AddComponent_String(VornaEngine_GameObject_t* self,
                                                                    ManagedString* className_)
{
    GameObject& gameObject = Self(self);
    std::string error;
    // The converted name is a temporary that lives until the end of this statement, long enough
    // for the call but not for a pointer kept beyond it.
    Component* component = AddComponentByName(gameObject, ScriptingStringToUTF8(Wrapper(className_)).c_str(), &error);
    return Added(gameObject, component, error);
}

VornaEngine_Component_t* VornaEngine_GameObject_GetComponent_System_Type(VornaEngine_GameObject_t* self,
                                                                         System_Type_t* type_)
{
    return reinterpret_cast<VornaEngine_Component_t*>(ScriptingGetComponent(Self(self), Wrapper(type_)));
}

ManagedArray* VornaEngine_GameObject_GetComponentsInternal_System_Type_Boolean_Boolean_Boolean_Boolean(
    VornaEngine_GameObject_t* self, System_Type_t* type_, bool useSearchTypeAsArrayReturnType_, bool recursive_,
    bool includeInactive_, bool reverse_)
{
    // Four booleans follow one another, so a swapped pair would still compile; the order must
    // match ScriptingGetComponents.
    return ScriptingGetComponents(Self(self), Wrapper(type_), useSearchTypeAsArrayReturnType_, recursive_,
                                  includeInactive_, reverse_);
}

void VornaEngine_GameObject_GetComponentsForListInternal_System_Type_System_Type_Boolean_Boolean_Boolean_Object(
    VornaEngine_GameObject_t* self, System_Type_t* searchType_, System_Type_t* listElementType_, bool recursive_,
    bool includeInactive_, bool reverse_, ManagedObject* resultList_)
{
    // Nothing is returned: the caller's list is passed along to receive the components. The type
    // searched for and the list's element type are separate arguments and may differ.
    ScriptingGetComponentsForList(Self(self), Wrapper(searchType_), Wrapper(listElementType_), recursive_,
                                  includeInactive_, reverse_, resultList_);
}

VornaEngine_Transform_t* VornaEngine_GameObject_get_transform(VornaEngine_GameObject_t* self)
{
    return reinterpret_cast<VornaEngine_Transform_t*>(GetOrCreateManagedWrapper(Self(self).GetTransformPtr()));
}

bool VornaEngine_GameObject_get_activeSelf(VornaEngine_GameObject_t* self) { return Self(self).IsSelfActive(); }
bool VornaEngine_GameObject_get_activeInHierarchy(VornaEngine_GameObject_t* self) { return Self(self).IsActive(); }
void VornaEngine_GameObject_SetActive_Boolean(VornaEngine_GameObject_t* self, bool value_)
{
    Self(self).SetActive(value_);
}
void VornaEngine_GameObject_set_isStatic_Boolean(VornaEngine_GameObject_t* self, bool value_)
{
    Self(self).SetIsStatic(value_);
}

int32_t VornaEngine_GameObject_get_layer(VornaEngine_GameObject_t* self)
{
    // The native layer is unsigned while the managed property is a signed integer, hence the casts
    // here and in the setter.
    return static_cast<int32_t>(Self(self).GetLayer());
}
// A negative layer arrives as a large unsigned one and is refused with the out-of-range message.
void VornaEngine_GameObject_set_layer_Int32(VornaEngine_GameObject_t* self, int32_t value_)
{
    // For example, -1 becomes 4294967295, so a single upper bound is enough to refuse both ends of
    // the range.
    Self(self).SetLayer(static_cast<uint32_t>(value_));
}

ManagedString* VornaEngine_GameObject_get_tag(VornaEngine_GameObject_t* self)
{
    const std::string& name = TagToString(Self(self).GetTag());
    // An empty text means the object's tag number has no name. Scripts get an exception for it,
    // not an empty string.
    if (name.empty())
        RaiseVornaExceptionFormat("GameObject has undefined tag!");
    return zentu::vm::ZentuApiStringNew(name.c_str());
}
void VornaEngine_GameObject_set_tag_String(VornaEngine_GameObject_t* self, ManagedString* value_)
{
    GameObject& gameObject = Self(self);
    // The text is converted before SetTag runs, so if the conversion raises, the object keeps its
    // old tag. The number is narrowed to 16 bits and has to fit in 0 to 65535.
    gameObject.SetTag(static_cast<uint16_t>(TagFromManagedString(value_)));
}
bool VornaEngine_GameObject_CompareTag_String(VornaEngine_GameObject_t* self, ManagedString* tag_)
{
    // Passes the managed string itself and does not go through TagFromManagedString, so an unknown
    // tag is handled by the comparison and not as in the setter.
    return CompareGameObjectTag(Self(self), Wrapper(tag_));
}

VornaEngine_GameObject_t* VornaEngine_GameObject_FindGameObjectWithTag_String(ManagedString* tag_)
{
    return GameObjectWrapper(FindGameObjectWithTag(static_cast<uint16_t>(TagFromManagedString(tag_))));
}

ManagedArray* VornaEngine_GameObject_FindGameObjectsWithTag_String(ManagedString* tag_)
{
    // One list reused from call to call (main thread only).
    static std::vector<GameObject*> found;
    // Drops the previous call's objects, whose pointers may no longer be valid.
    found.clear();
    FindGameObjectsWithTag(static_cast<uint16_t>(TagFromManagedString(tag_)), found);
    ScriptingManager* manager = GetScriptingManagerPtr();
    ScriptingClassRecord klass =
        manager != nullptr ? manager->GetScriptingClassForClassID(GameObject::kClassID) : nullptr;
    // The array has exactly one slot per object found, so a search without a hit returns an empty
    // array and not null.
    ManagedArray* array = zentu::vm::ZentuApiArrayNew(klass, static_cast<uint32_t>(found.size()));
    // The elements follow the array header directly, each the size of a pointer. With 8-byte
    // pointers, element 2 lies 16 bytes past the header.
    auto* elements = reinterpret_cast<ScriptingObjectPtr*>(reinterpret_cast<uint8_t*>(array) + sizeof(ManagedArray));
    // The order of the search is kept, and the loop bound equals the array's length, so no slot
    // stays unset.
    for (size_t i = 0; i < found.size(); ++i)
        elements[i] = GetOrCreateManagedWrapper(found[i]);
    return array;
}

VornaEngine_GameObject_t* VornaEngine_GameObject_Find_String(ManagedString* name_)
{
    Transform* transform = FindTransformByPath(ScriptingStringToUTF8(Wrapper(name_)).c_str());
    // A path that leads nowhere is turned into a null game object here, because the transform has
    // to be tested before it is asked for its owner.
    return GameObjectWrapper(transform != nullptr ? transform->GetGameObjectPtr() : nullptr);
}

// The options change nothing here: a message without a receiver is not reported.
void VornaEngine_GameObject_SendMessage_String_Object_VornaEngine_SendMessageOptions(VornaEngine_GameObject_t* self,
                                                                                     ManagedString* methodName_,
                                                                                     ManagedObject* value_, int32_t)
{
    // The target is resolved before the method name is converted. value_ goes on untouched, so a
    // null argument reaches the message call as null.
    GameObject& gameObject = Self(self);
    SendScriptMessage(gameObject, ScriptingStringToUTF8(Wrapper(methodName_)).c_str(), value_);
}

// Expanded inside zentu::icall like the natives above, and below the unnamed namespace, so the
// helpers Self and Shortcut are visible to it.
VORNA_SHORTCUT_NATIVES(GameObject)

} // namespace zentu::icall
