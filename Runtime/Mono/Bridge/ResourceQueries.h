// What the script API's loads (resource folders, asset bundles) answer for one candidate object and a
// requested managed class: the object's wrapper when it is of that class, else a game object's component
// of that class; the native pointer of the managed objects that own a native record. Main thread.
#pragma once

#include <cstdint>

#include "Runtime/Mono/ScriptingRuntime.h"
#include "libzentu/vm/Object.h"

// The wrapper of the object when it is of the class or derives from it; else, for a game object, its first
// component of the class (inactive ones included); else null.
ScriptingObjectPtr ScriptingWrapperOfClass(Object& object, ScriptingClassRecord klass);
// The class of a System.Type argument that may not be null (NullReferenceException "(null)" otherwise).
ScriptingClassRecord ScriptingRequiredTypeClass(void* type);
// The same as an instance id (0 for none).
int32_t ScriptingInstanceIDOfClass(Object& object, ScriptingClassRecord klass);

// A managed object (AsyncOperation and its requests) whose first field after the header is the address of
// its native record.
inline void*& ScriptingNativePointerField(ScriptingObjectPtr object)
{
    return *reinterpret_cast<void**>(reinterpret_cast<uint8_t*>(object) + sizeof(zentu::vm::ManagedObject));
}
