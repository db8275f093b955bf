// What the event system's bodies share: engine equality of game objects, the event kinds by number with
// their handler interfaces and event functions, the delivery core the generic ExecuteEvents methods and
// the library's own callers run on, and small value texts for the debugging strings.
#pragma once

#include <string>

#include "scripts/ui/Core/UISupport.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/Object.h"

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
inline float Dot3(VornaEngine_Vector3_t a, VornaEngine_Vector3_t b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The rotation applied to the vector: v + 2w (q x v) + 2 q x (q x v).
inline VornaEngine_Vector3_t Rotated(VornaEngine_Quaternion_t q, VornaEngine_Vector3_t v)
{
    const VornaEngine_Vector3_t t{2 * (q.y * v.z - q.z * v.y), 2 * (q.z * v.x - q.x * v.z), 2 * (q.x * v.y - q.y * v.x)};
    return VornaEngine_Vector3_t{v.x + q.w * t.x + (q.y * t.z - q.z * t.y), v.y + q.w * t.y + (q.z * t.x - q.x * t.z),
                                 v.z + q.w * t.z + (q.x * t.y - q.y * t.x)};
}
inline VornaEngine_Quaternion_t Inverted(VornaEngine_Quaternion_t q) { return VornaEngine_Quaternion_t{-q.x, -q.y, -q.z, q.w}; }
inline VornaEngine_Vector2_t MousePoint()
{
    const VornaEngine_Vector3_t p = Call_VornaEngine_Input_get_mousePosition();
    return VornaEngine_Vector2_t{p.x, p.y};
}
// The module's event system; NullReferenceException when it has none.
inline VornaEngine_EventSystems_EventSystem_t* SystemOf(VornaEngine_EventSystems_BaseInputModule_t* module)
{
    return zentu::gen::NotNull(module->m_EventSystem);
}
// The game object's transform as a rectangle transform, or null.
inline VornaEngine_RectTransform_t* AsRect(VornaEngine_Transform_t* t)
{
    return reinterpret_cast<VornaEngine_RectTransform_t*>(
        zentu::vm::ZentuObjectIsInstanceOf(ui_support::Obj(t), zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_RectTransform)));
}

} // namespace ui_events
