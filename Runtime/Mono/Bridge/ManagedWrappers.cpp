// Wrapper creation and binding, and the serialization's managed-class helpers.
#include "Runtime/Mono/Bridge/ManagedWrappers.h"

#include <cstring>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/WordFormatting.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Mono/Bridge/ScriptingInvocation.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Invoke.h"

using namespace zentu::vm;

namespace
{
// GetOrCreateManagedWrapper makes nothing for this class id: such an object has a wrapper only
// once one has been bound to it.
constexpr int kMonoBehaviourClassID = 114;
constexpr uint32_t kTransferReadOnLoadingThread = 0x800000;
} // namespace

ScriptingObjectPtr NewManagedObjectForClassID(int classID)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr)
        return nullptr;
    for (int id = classID;;)
    {
        // The nearest registered class wins: when the entry for the id itself is empty, the base
        // class's entry is tried next, so an object can get a wrapper of a more general managed
        // class.
        if (ScriptingClassRecord klass = manager->GetScriptingClassForClassID(id))
            return manager->CreateInstance(klass);
        id = GetBaseClassID(id);
        // An id of zero or below ends the chain, and with it the loop.
        if (id <= 0)
            return nullptr;
    }
}

ScriptingObjectPtr BindManagedWrapper(Object& object, ScriptingObjectPtr wrapper)
{
    // First come: of two threads binding one object, the second gets the first one's wrapper.
    LockObjectCreation();
    // Asked again under the lock because GetOrCreateManagedWrapper looks without it, and another
    // thread may have bound a wrapper in between.
    if (void* cached = object.GetCachedScriptingObject())
    {
        // The lock is released by hand, so each way out of this function after taking it needs its
        // own unlock.
        UnlockObjectCreation();
        return static_cast<ScriptingObjectPtr>(cached);
    }
    // Both engine fields are filled before the wrapper becomes the cached one, the point from
    // which other callers can be handed it.
    ScriptingObjectSetInstanceID(wrapper, object.GetInstanceID());
    ScriptingObjectSetCachedPtr(wrapper, &object);
    object.SetCachedScriptingObject(wrapper);
    UnlockObjectCreation();
    return wrapper;
}

ScriptingObjectPtr GetOrCreateManagedWrapper(Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (void* cached = object->GetCachedScriptingObject())
        return static_cast<ScriptingObjectPtr>(cached);
    if (object->GetClassID() == kMonoBehaviourClassID)
        return nullptr;
    ScriptingObjectPtr wrapper = NewManagedObjectForClassID(object->GetClassID());
    // The returned wrapper may differ from the one just created, when another thread bound first;
    // the local one must not be used after this call.
    return wrapper != nullptr ? BindManagedWrapper(*object, wrapper) : nullptr;
}

ScriptingObjectPtr InstanceIDToManagedObject(int32_t instanceID)
{
    return GetOrCreateManagedWrapper(PPtrBase::Dereference(instanceID));
}

ScriptingObjectPtr InstanceIDToManagedObjectForTransfer(int32_t instanceID, uint32_t transferFlags)
{
    if ((transferFlags & kTransferReadOnLoadingThread) == 0)
        return InstanceIDToManagedObject(instanceID);
    if (instanceID == 0)
        return nullptr;
    // Loading is tried only when the lookup finds nothing. If both come back null, the wrapper
    // call below turns that into a null result.
    Object* object = FindObjectByInstanceIDLocked(instanceID);
    if (object == nullptr)
        object = FindOrLoadObjectFromAnyThread(instanceID);
    return GetOrCreateManagedWrapper(object);
}

void ScriptingRunDefaultConstructorCatch(ScriptingObjectPtr object, ScriptingObjectPtr* exception)
{
    *exception = nullptr;
    if (object == nullptr)
        return;
    // The filter keeps the search to the object's own class; without it a base class constructor
    // could be found and run in its place.
    ScriptingMethod constructor =
        ScriptingFindMethod(ZentuApiObjectGetClass(object), ".ctor", 0, kMethodFilterNoBaseClassSearch);
    if (!constructor.IsNull())
        ZentuRuntimeInvoke(constructor.method, object, nullptr, exception);
}

void ScriptingRunDefaultConstructorLogged(ScriptingObjectPtr object)
{
    ScriptingObjectPtr exception = nullptr;
    ScriptingRunDefaultConstructorCatch(object, &exception);
    if (exception != nullptr)
        LogManagedException(exception, 0);
}

bool ScriptingIsGenericList(ScriptingClassRecord klass)
{
    // The name alone is not enough, since another image can declare a generic class of the same
    // name.
    return klass != nullptr && std::strcmp(ZentuApiClassGetName(klass), "List`1") == 0 &&
           ZentuApiClassGetImage(klass) == ZentuApiGetCorlibImage();
}

const void* ScriptingGetListItemsField(ScriptingClassRecord klass)
{
    if (!ScriptingIsGenericList(klass))
        return nullptr;
    // By name: this class library declares the element array first, so "the second field" would be the
    // size.
    return ZentuApiClassGetFieldFromName(klass, "_items");
}

std::string FormatUnsupportedEnumFieldMessage(const void* field)
{
    auto* record = static_cast<const ZentuField*>(field);
    ManagedClass* fieldClass = ZentuApiClassFromType(ZentuApiFieldGetType(record));
    const ZentuType* underlying = fieldClass ? ZentuApiClassGetElementType(fieldClass) : nullptr;
    // Without an element type the field's own class is named, and without a class the name is left
    // empty.
    ManagedClass* underlyingClass = underlying ? ZentuApiClassFromType(underlying) : fieldClass;
    return FormatString("Unsupported enum type '%s' used for field '%s' in class '%s'",
                        underlyingClass ? ZentuApiClassGetName(underlyingClass) : "", ZentuApiFieldGetName(record),
                        ZentuApiClassGetName(ZentuApiFieldGetParent(record)));
}
