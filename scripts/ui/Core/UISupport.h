// What the UI library's bodies share: the engine's existence test, managed texts and logs, type objects
// and method records by their generated indexes, and the component queries over pooled lists.
#pragma once

#include <cstdint>

#include "VornaEngine.UI.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Reflection.h"

namespace ui_support
{
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;

using ComponentList = System_Collections_Generic_List_1_VornaEngine_Component_t;

// The engine's existence test: false for null and for a wrapper of a destroyed object.
inline bool Live(const void* object)
{
    return Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(static_cast<VornaEngine_Object_t*>(const_cast<void*>(object)));
}

inline ManagedString* Text(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }
inline ManagedObject* Obj(const void* object) { return static_cast<ManagedObject*>(const_cast<void*>(object)); }

inline void LogError(ManagedString* text) { Call_VornaEngine_Debug_LogError_Object(Obj(text)); }
inline void LogWarning(ManagedString* text) { Call_VornaEngine_Debug_LogWarning_Object(Obj(text)); }

// The System.Type object of a class of the program, by its type index (typeof).
inline System_Type_t* TypeObjectOf(int32_t typeIndex)
{
    return reinterpret_cast<System_Type_t*>(zentu::vm::ZentuReflectionGetTypeObject(zentu::vm::ZentuTypeFromIndex(typeIndex)->byvalType));
}

inline intptr_t MethodOf(uint32_t token) { return reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(token)); }

// The components on the component's game object of the type (interfaces too), in component order, into
// a list from the cache that the caller releases.
inline ComponentList* ComponentsOf(void* component, int32_t typeIndex)
{
    ComponentList* list = Call_VornaEngine_UI_ComponentListCache_Get();
    Call_VornaEngine_Component_GetComponents_System_Type_System_Collections_Generic_List_1_VornaEngine_Component(
        static_cast<VornaEngine_Component_t*>(component), TypeObjectOf(typeIndex), list);
    return list;
}
inline int32_t CountOf(ComponentList* list) { return Call_System_Collections_Generic_List_1_VornaEngine_Component_get_Count(list); }
inline VornaEngine_Component_t* At(ComponentList* list, int32_t i)
{
    return Call_System_Collections_Generic_List_1_VornaEngine_Component_get_Item_Int32(list, i);
}

} // namespace ui_support
