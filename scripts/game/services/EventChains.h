// The static events of the game's service classes: adding and removing a handler on a delegate chain
// (the class library's Delegate.Combine and Delegate.Remove), typed to the event's delegate class.
#pragma once

#include "scripts/game/services/GameScript.h"

namespace game
{

inline System::Delegate* AsDelegate(void* handler) { return static_cast<System::Delegate*>(handler); }

template <typename Handler, Handler* (*CastTo)(zentu::vm::ManagedObject*)>
Handler* Combined(Handler* handlers, Handler* added)
{
    return CastTo(zentu::gen::Upcast<zentu::vm::ManagedObject>(
        System::Delegate::Combine(AsDelegate(handlers), AsDelegate(added))));
}
template <typename Handler, Handler* (*CastTo)(zentu::vm::ManagedObject*)>
Handler* Removed(Handler* handlers, Handler* removed)
{
    return CastTo(zentu::gen::Upcast<zentu::vm::ManagedObject>(
        System::Delegate::Remove(AsDelegate(handlers), AsDelegate(removed))));
}

// A delegate of the class `Handler` calling the instance method of that token on target (null: static).
inline intptr_t MethodOfToken(uint32_t token)
{
    return reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(token));
}

// A scene object of a service: a destroyed one counts as missing.
template <typename T>
T* PresentOrNull(T* object)
{
    return Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(object, nullptr) ? nullptr
                                                                                                      : object;
}

} // namespace game

namespace game
{

inline zentu::vm::ManagedObject* BoxedBool(bool value)
{
    return zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Boolean), &value);
}
inline zentu::vm::ManagedObject* BoxedInt(int32_t value)
{
    return zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &value);
}
inline ManagedString* DecimalText(int32_t value)
{
    System::Int32 boxed{value};
    return Call_System_Int32_ToString(&boxed);
}

// The scene object of that name, or the null-reference error when none is active.
inline VornaEngine::GameObject* FindRequired(const char* name)
{
    return zentu::gen::NotNull(VornaEngine::GameObject::Find(Text(name)));
}

} // namespace game
