// Managed arrays as the rendering natives read and make them: a script array of value elements seen in
// place (its element 0 and its length, none for null), so the engine copies it once; new arrays of a
// common class filled from engine data in one copy; object arrays of the managed class of an engine class
// id, one wrapper per element and null behind the last. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

class Object;

// A script array's elements in place. Null arrays are empty; the pointer is null when the count is 0.
template <class T>
struct ScriptArrayView
{
    const T* data = nullptr;
    uint32_t count = 0;
};

template <class T>
ScriptArrayView<T> ViewScriptArray(zentu::vm::ManagedArray* array)
{
    ScriptArrayView<T> view;
    view.count = array != nullptr ? zentu::vm::ZentuApiArrayLength(array) : 0;
    if (view.count != 0)
        view.data = static_cast<const T*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(T), 0));
    return view;
}

// A new array of `count` elements of the class, element i taken from data + i * stride (T bytes each).
template <class T>
zentu::vm::ManagedArray* NewScriptArrayFrom(ScriptingClassRecord elementClass, const void* data, uint32_t count,
                                            size_t stride = sizeof(T))
{
    zentu::vm::ManagedArray* array = zentu::vm::ZentuApiArrayNew(elementClass, count);
    if (count == 0)
        return array;
    auto* out = static_cast<uint8_t*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(T), 0));
    if (stride == sizeof(T))
        std::memcpy(out, data, size_t(count) * sizeof(T));
    else
        for (uint32_t i = 0; i < count; ++i)
            std::memcpy(out + size_t(i) * sizeof(T), static_cast<const uint8_t*>(data) + size_t(i) * stride, sizeof(T));
    return array;
}

// The common classes of the running scripting manager (every entry null without one).
inline const CommonScriptingClasses& ScriptCommonClasses()
{
    static const CommonScriptingClasses none{};
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? manager->GetCommonClasses() : none;
}

// A new array of the managed class of the engine class id, element i the wrapper of objectAt(i).
template <class ObjectAt>
zentu::vm::ManagedArray* NewScriptObjectArray(int classID, uint32_t count, ObjectAt objectAt)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    ScriptingClassRecord klass = manager != nullptr ? manager->GetScriptingClassForClassID(classID) : nullptr;
    zentu::vm::ManagedArray* array = zentu::vm::ZentuApiArrayNew(klass, count);
    for (uint32_t i = 0; i < count; ++i)
        *static_cast<ScriptingObjectPtr*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(void*), int32_t(i))) =
            GetOrCreateManagedWrapper(objectAt(i));
    return array;
}

// Element i of a script array of object references (null for a null array).
inline ScriptingObjectPtr ScriptObjectArrayElement(zentu::vm::ManagedArray* array, uint32_t i)
{
    return *static_cast<ScriptingObjectPtr*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(void*), int32_t(i)));
}
