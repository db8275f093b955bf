// What the event system's bodies share: engine equality of game objects, the event kinds by number with
// their handler interfaces and event functions, the delivery core the generic ExecuteEvents methods and
// the library's own callers run on, and small value texts for the debugging strings.
#pragma once

#include <string>

#include "scripts/ui/Core/UISupport.h"

namespace ui_events
{
using zentu::vm::ManagedClass;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;

using GameObjectRef = VornaEngine_GameObject_t;
using EventRecord = VornaEngine_EventSystems_BaseEventData_t;
using PointerRecord = VornaEngine_EventSystems_PointerEventData_t;
using HitRecord = VornaEngine_EventSystems_RaycastResult_t;
using EventFunctionRef = VornaEngine_EventSystems_EventFunction_1_Object_t;

// The event kinds, numbered by their event function's place in ExecuteEvents.
enum Kind : int
{
    kPointerEnter = 0,
    kPointerExit,
    kPointerDown,
    kPointerUp,
    kPointerClick,
    kInitializePotentialDrag,
    kBeginDrag,
    kDrag,
    kEndDrag,
    kDrop,
    kScroll,
    kUpdateSelected,
    kSelect,
    kDeselect,
    kMove,
    kSubmit,
    kCancel,
    kKindCount
};

// Engine equality: a destroyed object equals null and equals another destroyed object.
inline bool Same(const void* a, const void* b)
{
    return Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(
        static_cast<VornaEngine_Object_t*>(const_cast<void*>(a)), static_cast<VornaEngine_Object_t*>(const_cast<void*>(b)));
}

// The handler interface of a kind, and its event function (made once by ExecuteEvents' initialiser).
ManagedClass* InterfaceOf(int kind);
EventFunctionRef* FunctionOf(int kind);

// The delivery core over an interface class (ExecuteEvents' algorithms).
bool ExecuteOn(GameObjectRef* target, EventRecord* record, EventFunctionRef* function, ManagedClass* handlerInterface);
GameObjectRef* ExecuteUp(GameObjectRef* root, EventRecord* record, EventFunctionRef* function, ManagedClass* handlerInterface);
bool CanHandle(GameObjectRef* object, ManagedClass* handlerInterface);
GameObjectRef* HandlerOf(GameObjectRef* root, ManagedClass* handlerInterface);

// The same by kind, for the library's own callers.
inline bool Execute(int kind, GameObjectRef* target, EventRecord* record)
{
    return ExecuteOn(target, record, FunctionOf(kind), InterfaceOf(kind));
}
inline GameObjectRef* ExecuteHierarchy(int kind, GameObjectRef* root, EventRecord* record)
{
    return ExecuteUp(root, record, FunctionOf(kind), InterfaceOf(kind));
}
inline GameObjectRef* GetEventHandler(int kind, GameObjectRef* root) { return HandlerOf(root, InterfaceOf(kind)); }

// A boxed value's own text (the managed ToString), as UTF-8; "Null" for null.
std::string TextOf(ManagedObject* value);
std::string TextOfName(GameObjectRef* object);
template <typename T>
std::string ValueText(int32_t typeIndex, T value)
{
    return TextOf(zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(typeIndex), &value));
}
inline ManagedString* Managed(const std::string& text) { return zentu::vm::ZentuStringNewFromCString(text.c_str()); }

inline float SqrLength(VornaEngine_Vector2_t v) { return v.x * v.x + v.y * v.y; }

} // namespace ui_events
