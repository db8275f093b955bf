// Unwrapping managed engine objects for the script API's native bodies.
#include "Runtime/Mono/Bridge/BindingConventions.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Object.h"

Object* ScriptingObjectToNative(ScriptingObjectPtr wrapper, int expectedClassID)
{
    if (wrapper == nullptr)
        return nullptr;
    int32_t instanceID = ScriptingObjectGetInstanceID(wrapper);
    if (instanceID == 0)
        return nullptr;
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

int32_t ScriptingObjectToInstanceID(ScriptingObjectPtr wrapper)
{
    return wrapper ? ScriptingObjectGetInstanceID(wrapper) : 0;
}
