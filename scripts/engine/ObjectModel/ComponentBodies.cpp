// VornaEngine.Component: its game object and transform, and the generic and defaulted forms of the
// component search (the searches in children are those of its game object) and of the messages.
//
// Rules kept: the shortcuts to module components (`rigidbody`, `collider` ...) answer as `Component` until those
// modules' classes are declared (`audio` answers as `AudioSource`). Classes the mono manager marks required must be
// declared, or the player's start-up logs "Unable to find type".
#include "GameObjectSearch.h"
#include "libzentu/vm/Api.h"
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

// Answers calls on a component by reducing each one to a fuller member. The generic forms turn the
// method's type argument into a type object, run the search with it and, where a single component
// is wanted, convert the result back to that argument. Searches in children go through the owning
// game object, while searches on the component alone use its own members. The message overloads
// fill in the value or options that the caller left out. Nothing is stored between calls.
void VornaEngine_Component_ctor(Component* self, const ZentuMethod*) { Call_VornaEngine_Object_ctor(self); }

VornaEngine::Transform* VornaEngine_Component_get_transform(Component* self, const ZentuMethod*)
{
    return self->InternalGetTransform();
}
GameObject* VornaEngine_Component_get_gameObject(Component* self, const ZentuMethod*)
{
    return self->InternalGetGameObject();
}

ManagedObject* VornaEngine_Component_GetComponent_Object(Component* self, const ZentuMethod* method)
{
    // Both helpers read the same method's context, so `method` must describe the generic instance
    // being run. The non-generic bodies leave that parameter unnamed because they take nothing
    // from it.
    return AsTypeArgument(self->GetComponent(TypeArgument(method)), method);
}

// The game object's search; a component without one raises NullReferenceException.
Component* VornaEngine_Component_GetComponentInChildren_System_Type(Component* self, Type* t_, const ZentuMethod*)
{
    return self->InternalGetGameObject()->GetComponentInChildren(t_);
}
ManagedObject* VornaEngine_Component_GetComponentInChildren_Object(Component* self, const ZentuMethod* method)
{
    // The search by type does the choosing and the conversion only narrows its result, so both
    // forms settle on the same component.
    return AsTypeArgument(self->GetComponentInChildren(TypeArgument(method)), method);
}

ManagedArray* VornaEngine_Component_GetComponents_Object(Component* self, const ZentuMethod* method)
{
    // The array goes back as received, with no conversion of its elements, so the call itself must
    // produce one that fits T from the type object it is given.
    return self->GetComponentsWithCorrectReturnType(TypeArgument(method));
}
void VornaEngine_Component_GetComponents_System_Type_System_Collections_Generic_List_1_VornaEngine_Component(
    Component* self, Type* type_, System_Collections_Generic_List_1_VornaEngine_Component_t* results_,
    const ZentuMethod*)
{
    // The first type is what to search for, the second is the element type of the list. They
    // differ here: a search for some derived type still fills a list of Component, and since this
    // method has no type argument, that element type comes from the type index.
    self->GetComponentsForListInternal(
        type_,
        reinterpret_cast<Type*>(zentu::vm::ZentuReflectionGetTypeObject(
            zentu::vm::ZentuApiClassGetType(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Component)))),
        false, true, results_);
}
void VornaEngine_Component_GetComponents_System_Collections_Generic_List_1_T_Object(Component* self, List* results_,
                                                                                    const ZentuMethod* method)
{
    Type* type = TypeArgument(method);
    // T is both the searched type and the list's element type. The flags ask for no recursion and
    // for inactive objects to be included.
    self->GetComponentsForListInternal(type, type, false, true, results_);
}

// The searches in children: the game object's forms of the same name.
namespace
{
GameObject* Owner(Component* self) { return self->InternalGetGameObject(); }
void FillFromChildren(Component* self, bool includeInactive, ManagedObject* list, const ZentuMethod* method)
{
    Type* type = TypeArgument(method);
    // The three flags are recursive, include inactive and toward parents, in that order. The last
    // stays false so that the search goes down the hierarchy. The caller's list receives the
    // matches and nothing is returned.
    Owner(self)->GetComponentsForListInternal(type, type, true, includeInactive, false, list);
}
ManagedArray* ArrayFromChildren(Component* self, bool includeInactive, const ZentuMethod* method)
{
    // The first true is the value that the generic forms pass for the array's type, the second
    // makes the search recursive. Swapping them would go unnoticed here but not in a form where
    // they differ.
    return Owner(self)->GetComponentsInternal(TypeArgument(method), true, true, includeInactive, false);
}
} // namespace

ManagedArray* VornaEngine_Component_GetComponentsInChildren_Boolean_Object(Component* self, bool includeInactive_,
                                                                           const ZentuMethod* method)
{
    return ArrayFromChildren(self, includeInactive_, method);
}
void VornaEngine_Component_GetComponentsInChildren_Boolean_System_Collections_Generic_List_1_T_Object(
    Component* self, bool includeInactive_, List* result_, const ZentuMethod* method)
{
    FillFromChildren(self, includeInactive_, result_, method);
}
ManagedArray* VornaEngine_Component_GetComponentsInChildren_Object(Component* self, const ZentuMethod* method)
{
    // Without the argument, inactive objects are left out, as if the caller had passed false.
    return ArrayFromChildren(self, false, method);
}
void VornaEngine_Component_GetComponentsInChildren_System_Collections_Generic_List_1_T_Object(Component* self,
                                                                                              List* results_,
                                                                                              const ZentuMethod* method)
{
    FillFromChildren(self, false, results_, method);
}

void VornaEngine_Component_SendMessage_String_Object(Component* self, ManagedString* methodName_, ManagedObject* value_,
                                                     const ZentuMethod*)
{
    Call_VornaEngine_Component_SendMessage_String_Object_VornaEngine_SendMessageOptions(self, methodName_, value_, 0);
}
void VornaEngine_Component_SendMessage_String(Component* self, ManagedString* methodName_, const ZentuMethod*)
{
    Call_VornaEngine_Component_SendMessage_String_Object_VornaEngine_SendMessageOptions(self, methodName_, nullptr, 0);
}
void VornaEngine_Component_BroadcastMessage_String_VornaEngine_SendMessageOptions(Component* self,
                                                                                  ManagedString* methodName_,
                                                                                  int32_t options_, const ZentuMethod*)
{
    // Only the value is missing in this overload, so null stands in for it and the caller's
    // options pass through unchanged.
    Call_VornaEngine_Component_BroadcastMessage_String_Object_VornaEngine_SendMessageOptions(self, methodName_, nullptr,
                                                                                             options_);
}
