// VornaEngine.GameObject: creation with a name and component types, the generic and defaulted forms of
// the component search and of AddComponent, the first component in the hierarchy, and the short
// overloads of the messages.
#include "GameObjectSearch.h"
#include "libzentu/vm/Object.h"

using vorna_engine::AsTypeArgument;
using vorna_engine::TypeArgument;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using GameObject = VornaEngine::GameObject;
using Component = VornaEngine::Component;
using Type = System::Type;
using List = System_Collections_Generic_List_1_Object_t;

// Creates game objects and reduces the public component searches, adds and messages to a few
// engine calls. Each constructor runs the base constructor, then has the engine create the object,
// and adds any listed components only after that. Array searches end in GetComponentsInternal and
// list searches in GetComponentsForListInternal, where the flags choose between the object alone,
// its children or its parents, and whether inactive objects count. The generic forms take their
// type from the method's context.
void VornaEngine_GameObject_ctor_String(GameObject* self, ManagedString* name_, const ZentuMethod*)
{
    Call_VornaEngine_Object_ctor(self);
    VornaEngine::GameObject::Internal_CreateGameObject(self, name_);
}
// The name is passed on as null; no empty string is made in its place.
void VornaEngine_GameObject_ctor(GameObject* self, const ZentuMethod*)
{
    Call_VornaEngine_Object_ctor(self);
    VornaEngine::GameObject::Internal_CreateGameObject(self, nullptr);
}
void VornaEngine_GameObject_ctor_String_System_TypeArray(GameObject* self, ManagedString* name_,
                                                         ManagedArray* components_, const ZentuMethod*)
{
    Call_VornaEngine_Object_ctor(self);
    VornaEngine::GameObject::Internal_CreateGameObject(self, name_);
    // A null array raises NullReferenceException after the game object exists.
    ManagedArray* types = zentu::gen::NotNull(components_);
    // The length is read once, after the null check. An empty array gives 0, so the result is a
    // game object with no components added here.
    const int32_t count = static_cast<int32_t>(zentu::vm::ZentuArrayGetLength(types));
    // Components are added in array order, which matters when one type relies on another being
    // there already. With two types, i takes 0 and 1 and makes two calls. A type listed twice is
    // requested twice, and the returned components are not kept.
    for (int32_t i = 0; i < count; ++i)
        self->Internal_AddComponentWithType(
            *static_cast<Type**>(zentu::vm::ZentuArrayGetElementAddress(types, sizeof(Type*), i)));
}

Component* VornaEngine_GameObject_AddComponent_System_Type(GameObject* self, Type* componentType_, const ZentuMethod*)
{
    return self->Internal_AddComponentWithType(componentType_);
}
ManagedObject* VornaEngine_GameObject_AddComponent_Object(GameObject* self, const ZentuMethod* method)
{
    // The add happens before the conversion, so a null from the conversion would not undo it.
    return AsTypeArgument(self->Internal_AddComponentWithType(TypeArgument(method)), method);
}

ManagedObject* VornaEngine_GameObject_GetComponent_Object(GameObject* self, const ZentuMethod* method)
{
    // Context entry 0 selects what to search for and entry 1 what to return it as, both from the
    // same method.
    return AsTypeArgument(self->GetComponent(TypeArgument(method)), method);
}

// The first match of the depth-first search in child order that skips game objects inactive in the
// hierarchy (their children are still visited and, being inactive too, give none): the engine's search
// visits the same objects in the same order.
Component* VornaEngine_GameObject_GetComponentInChildren_System_Type(GameObject* self, Type* type_, const ZentuMethod*)
{
    // A null type meets the single search first, which refuses it, when the object is active.
    if (type_ == nullptr && self->activeInHierarchy())
        return self->GetComponent(type_);
    // The flags read: not an array of the searched type, recursive, inactive objects left out, not
    // toward parents. This gathers every match, of which only the first is used, so the result
    // depends on the order of the array.
    ManagedArray* found = self->GetComponentsInternal(type_, false, true, false, false);
    // A null array and an empty one both mean that nothing was found. The test has to come before
    // the read of element 0.
    if (found == nullptr || zentu::vm::ZentuArrayGetLength(found) == 0)
        return nullptr;
    // The elements are references, so the call gives the address of a slot and the slot is read to
    // get the component.
    return *static_cast<Component**>(zentu::vm::ZentuArrayGetElementAddress(found, sizeof(Component*), 0));
}
ManagedObject* VornaEngine_GameObject_GetComponentInChildren_Object(GameObject* self, const ZentuMethod* method)
{
    return AsTypeArgument(self->GetComponentInChildren(TypeArgument(method)), method);
}

ManagedArray* VornaEngine_GameObject_GetComponents_System_Type(GameObject* self, Type* type_, const ZentuMethod*)
{
    // The first flag is false here and true in the generic form below, which must return an array
    // of T. Inactive is included because the search stays on this object, whose own components
    // should be found even while it is inactive.
    return self->GetComponentsInternal(type_, false, false, true, false);
}
ManagedArray* VornaEngine_GameObject_GetComponents_Object(GameObject* self, const ZentuMethod* method)
{
    return self->GetComponentsInternal(TypeArgument(method), true, false, true, false);
}
ManagedArray* VornaEngine_GameObject_GetComponentsInChildren_Boolean_Object(GameObject* self, bool includeInactive_,
                                                                            const ZentuMethod* method)
{
    // The caller's choice goes in the fourth position, after the array type and recursion flags.
    // The overload without the argument passes false there.
    return self->GetComponentsInternal(TypeArgument(method), true, true, includeInactive_, false);
}
ManagedArray* VornaEngine_GameObject_GetComponentsInChildren_Object(GameObject* self, const ZentuMethod* method)
{
    return self->GetComponentsInternal(TypeArgument(method), true, true, false, false);
}

namespace
{
// Serves the three list forms, which differ only in their flags. T is passed twice, as the
// searched type and as the list's element type.
void FillList(GameObject* self, bool recursive, bool includeInactive, bool towardParents, ManagedObject* list,
              const ZentuMethod* method)
{
    Type* type = TypeArgument(method);
    self->GetComponentsForListInternal(type, type, recursive, includeInactive, towardParents, list);
}
} // namespace

void VornaEngine_GameObject_GetComponents_System_Collections_Generic_List_1_T_Object(GameObject* self, List* results_,
                                                                                     const ZentuMethod* method)
{
    // Not recursive, so toward parents has no hierarchy to walk and is simply false.
    FillList(self, false, true, false, results_, method);
}
void VornaEngine_GameObject_GetComponentsInChildren_Boolean_System_Collections_Generic_List_1_T_Object(
    GameObject* self, bool includeInactive_, List* results_, const ZentuMethod* method)
{
    FillList(self, true, includeInactive_, false, results_, method);
}
void VornaEngine_GameObject_GetComponentsInParent_Boolean_System_Collections_Generic_List_1_T_Object(
    GameObject* self, bool includeInactive_, List* results_, const ZentuMethod* method)
{
    // Recursive together with toward parents makes the search climb instead of descend; this is
    // the only form here that sets both.
    FillList(self, true, includeInactive_, true, results_, method);
}

// A game object answers with itself, so no engine lookup is needed, unlike the component's
// property of the same name.
GameObject* VornaEngine_GameObject_get_gameObject(GameObject* self, const ZentuMethod*) { return self; }

GameObject* VornaEngine_GameObject_FindWithTag_String(ManagedString* tag_, const ZentuMethod*)
{
    // A second name for the same search; whatever that search returns or raises reaches the caller
    // unchanged.
    return VornaEngine::GameObject::FindGameObjectWithTag(tag_);
}

void VornaEngine_GameObject_SendMessage_String_Object(GameObject* self, ManagedString* methodName_,
                                                      ManagedObject* value_, const ZentuMethod*)
{
    Call_VornaEngine_GameObject_SendMessage_String_Object_VornaEngine_SendMessageOptions(self, methodName_, value_, 0);
}
void VornaEngine_GameObject_SendMessage_String(GameObject* self, ManagedString* methodName_, const ZentuMethod*)
{
    // Null stands for the missing value and 0 for the missing options, so this equals the overload
    // above called with a null value.
    Call_VornaEngine_GameObject_SendMessage_String_Object_VornaEngine_SendMessageOptions(self, methodName_, nullptr, 0);
}
void VornaEngine_GameObject_SendMessage_String_VornaEngine_SendMessageOptions(GameObject* self,
                                                                              ManagedString* methodName_,
                                                                              int32_t options_, const ZentuMethod*)
{
    // Here the options come from the caller, and only the value is filled in with null.
    Call_VornaEngine_GameObject_SendMessage_String_Object_VornaEngine_SendMessageOptions(self, methodName_, nullptr,
                                                                                         options_);
}
