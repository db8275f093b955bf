// Stand-in for the scripting bridge's wrapper access and GC handles; listed in docs/stand-ins.md.
#include "Runtime/BaseClasses/ScriptingObjectStandIn.h"

#include <atomic>

namespace
{
// Counting starts at 1, so 0 is not handed out before the 32-bit counter wraps.
std::atomic<uint32_t> gNextHandle{1};
}

// The untyped pointer must be a StandInScriptingWrapper, since the cast is unchecked.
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

// The handle is only a fresh number; the wrapper is ignored and nothing is pinned.
uint32_t ScriptingGCHandleNewPinned(void*) { return gNextHandle.fetch_add(1); }

void ScriptingGCHandleFree(uint32_t) {}
