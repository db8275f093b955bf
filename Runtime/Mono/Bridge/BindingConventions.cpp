// Unwrapping managed engine objects for the script API's native bodies, and engine bytes as managed arrays.
#include "Runtime/Mono/Bridge/BindingConventions.h"

#include <cstring>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Object.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

// Resolves managed wrappers to engine objects in layers. The base look-up answers null for
// anything it can't resolve, ScriptingObjectOfClass adds a class test on top, and the two
// reference-returning forms turn that null into a raise. The byte array helper at the end stands
// apart and carries data the other way, from engine to script.
Object* ScriptingObjectToNative(ScriptingObjectPtr wrapper, int expectedClassID)
{
    if (wrapper == nullptr)
        return nullptr;
    int32_t instanceID = ScriptingObjectGetInstanceID(wrapper);
    if (instanceID == 0)
        return nullptr;
    // Returns before expectedClassID is looked at, so a caller that will cast the result must test
    // the class itself, as ScriptingObjectOfClass does.
    if (Object* cached = ScriptingObjectGetCachedPtr(wrapper))
        return cached;
    Object* object = PPtrBase::Dereference(instanceID);
    if (object == nullptr || !IsDerivedFrom(object->GetClassID(), expectedClassID))
        return nullptr;
    return object;
}

Object& ScriptingObjectToNativeChecked(ScriptingObjectPtr wrapper, int expectedClassID)
{
    Object* object = ScriptingObjectToNative(wrapper, expectedClassID);
    if (object == nullptr)
        RaiseNullReferenceForObject(wrapper);
    return *object;
}

Object* ScriptingObjectOfClass(ScriptingObjectPtr wrapper, int classID)
{
    Object* object = ScriptingObjectToNative(wrapper, classID);
    // The receiver's own class (most calls) needs no class table.
    return object != nullptr && (object->GetClassID() == classID || object->IsDerivedFrom(classID)) ? object : nullptr;
}

Object& ScriptingReceiverOfClass(ScriptingObjectPtr wrapper, int classID)
{
    Object* object = ScriptingObjectOfClass(wrapper, classID);
    if (object == nullptr)
        RaiseNullReferenceForObject(wrapper);
    return *object;
}

int32_t ScriptingObjectToInstanceID(ScriptingObjectPtr wrapper)
{
    return wrapper ? ScriptingObjectGetInstanceID(wrapper) : 0;
}

zentu::vm::ManagedArray* ScriptingByteArrayFrom(const void* data, size_t size)
{
    // Looked up on the first call and reused by later ones.
    static zentu::vm::ManagedClass* const byteClass =
        zentu::vm::ZentuApiClassFromName(zentu::vm::ZentuApiGetCorlibImage(), "System", "Byte");
    zentu::vm::ManagedArray* bytes = zentu::vm::ZentuArrayNewFromElementClass(byteClass, static_cast<int32_t>(size));
    // An empty array has no element 0 to take the address of, so size 0 skips the copy and data
    // may then be null.
    if (size != 0)
        std::memcpy(zentu::vm::ZentuArrayGetElementAddress(bytes, 1, 0), data, size);
    return bytes;
}
