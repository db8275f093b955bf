// Stand-in for the bridge's wrapper access and GC handles: a wrapper is a StandInScriptingWrapper; handles
// are counter values.
#include <atomic>

#include "StandIns/ScriptingBridge/ScriptingBridgeStandInControl.h"
#include "StandIns/ScriptingBridge/ScriptingBridgeStandInState.h"

namespace ScriptingBridgeStandIn
{
namespace
{
std::atomic<uint32_t> gNextHandle{1};

Object* ScriptingWrapperGetCachedPtr(void* wrapper)
{
    return wrapper ? static_cast<StandInScriptingWrapper*>(wrapper)->m_CachedPtr : nullptr;
}

void ScriptingWrapperSetCachedPtr(void* wrapper, Object* object)
{
    if (wrapper)
        static_cast<StandInScriptingWrapper*>(wrapper)->m_CachedPtr = object;
}

int32_t ScriptingWrapperGetInstanceID(void* wrapper)
{
    return wrapper ? static_cast<StandInScriptingWrapper*>(wrapper)->m_InstanceID : 0;
}

uint32_t ScriptingGCHandleNewPinned(void*) { return gNextHandle.fetch_add(1); }

void ScriptingGCHandleFree(uint32_t) {}

// The instance id held by a managed engine object; 0 for null.
int32_t ScriptingObjectGetInstanceID(void* managedObject)
{
    return managedObject ? ScriptingWrapperGetInstanceID(managedObject) : 0;
}
} // namespace

void FillWrappers(ScriptingBridge& bridge)
{
    bridge.ScriptingWrapperGetCachedPtr = ScriptingWrapperGetCachedPtr;
    bridge.ScriptingWrapperSetCachedPtr = ScriptingWrapperSetCachedPtr;
    bridge.ScriptingWrapperGetInstanceID = ScriptingWrapperGetInstanceID;
    bridge.ScriptingGCHandleNewPinned = ScriptingGCHandleNewPinned;
    bridge.ScriptingGCHandleFree = ScriptingGCHandleFree;
    bridge.ScriptingObjectGetInstanceID = ScriptingObjectGetInstanceID;
}
} // namespace ScriptingBridgeStandIn
