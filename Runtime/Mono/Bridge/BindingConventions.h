// What every native body of the script API's internal calls does when it crosses between managed values
// and engine objects: unwrapping a managed engine object (with or without raising), and object arguments
// that are only stored as instance ids, engine bytes handed to scripts. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Mono/ScriptingRuntime.h"

namespace zentu::vm
{
struct ManagedArray;
}

// Null for a null wrapper and for instance id 0 (even with a cached pointer set); else the cached
// pointer without a class check, or the object the id names (found or loaded) when its class derives
// from expectedClassID (0 accepts any class).
Object* ScriptingObjectToNative(ScriptingObjectPtr wrapper, int expectedClassID);
// The same; null raises NullReferenceException with an empty message.
Object& ScriptingObjectToNativeChecked(ScriptingObjectPtr wrapper, int expectedClassID);
// The wrapper's instance id; 0 for a null wrapper. No class check.
int32_t ScriptingObjectToInstanceID(ScriptingObjectPtr wrapper);
// A new managed byte array holding a copy of the bytes (empty for size 0).
zentu::vm::ManagedArray* ScriptingByteArrayFrom(const void* data, size_t size);

// A bound wrapper's cached pointer, answered inline (the per-frame calls of every component take this
// path); null for a null wrapper, instance id 0 or no cached pointer, which the calls above then decide.
inline Object* ScriptingObjectCachedNative(ScriptingObjectPtr wrapper)
{
    return wrapper != nullptr && ScriptingObjectGetInstanceID(wrapper) != 0 ? ScriptingObjectGetCachedPtr(wrapper)
                                                                            : nullptr;
}

template <class T>
T* ScriptingObjectToNative(ScriptingObjectPtr wrapper)
{
    if (Object* cached = ScriptingObjectCachedNative(wrapper))
        return static_cast<T*>(cached);
    return static_cast<T*>(ScriptingObjectToNative(wrapper, T::kClassID));
}
template <class T>
T& ScriptingObjectToNativeChecked(ScriptingObjectPtr wrapper)
{
    if (Object* cached = ScriptingObjectCachedNative(wrapper))
        return static_cast<T&>(*cached);
    return static_cast<T&>(ScriptingObjectToNativeChecked(wrapper, T::kClassID));
}

// The object when it is of the class or derives from it, the cached pointer checked too; else null (a
// null, unbound or destroyed wrapper, or one of another class).
Object* ScriptingObjectOfClass(ScriptingObjectPtr wrapper, int classID);
// The same; none raises NullReferenceException for the wrapper.
Object& ScriptingReceiverOfClass(ScriptingObjectPtr wrapper, int classID);

// The receiver or argument of T's class, from any generated wrapper type: null, or raising.
// A bound wrapper whose object is of T's class itself is answered inline.
template <class T, class W>
T* ScriptingNativeOrNull(W* managed)
{
    Object* cached = ScriptingObjectCachedNative(reinterpret_cast<ScriptingObjectPtr>(managed));
    if (cached != nullptr && cached->GetClassID() == T::kClassID)
        return static_cast<T*>(cached);
    return static_cast<T*>(ScriptingObjectOfClass(reinterpret_cast<ScriptingObjectPtr>(managed), T::kClassID));
}
template <class T, class W>
T& ScriptingNative(W* managed)
{
    Object* cached = ScriptingObjectCachedNative(reinterpret_cast<ScriptingObjectPtr>(managed));
    if (cached != nullptr && cached->GetClassID() == T::kClassID)
        return static_cast<T&>(*cached);
    return static_cast<T&>(ScriptingReceiverOfClass(reinterpret_cast<ScriptingObjectPtr>(managed), T::kClassID));
}
